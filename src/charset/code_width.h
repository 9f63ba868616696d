// How many cells a code point takes: 0 for combining marks and other
// zero-width characters, 2 for East Asian wide and fullwidth ones, else 1.
#pragma once

#include <array>
#include <cstdint>

namespace zelbar {

// The widths of the basic multilingual plane, two bits a code point, so
// the characters of most text are found without a search.
inline constexpr char32_t kPlaneEnd = 0x10000;
using PlaneWidths = std::array<std::uint8_t, kPlaneEnd / 4>;
extern const PlaneWidths kPlaneWidths;
inline int plane_code_width(char32_t code) { return (kPlaneWidths[code / 4] >> (2 * (code % 4))) & 3; }

int code_width_beyond_latin(char32_t code);
inline int code_width(char32_t code) { return code < 0x0300 ? 1 : code_width_beyond_latin(code); }

}  // namespace zelbar
