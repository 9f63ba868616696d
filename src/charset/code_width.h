// How many cells a code point takes: 0 for combining marks and other
// zero-width characters, 2 for East Asian wide and fullwidth ones, else 1.
#pragma once

namespace zelbar {

int code_width_beyond_latin(char32_t code);
inline int code_width(char32_t code) { return code < 0x0300 ? 1 : code_width_beyond_latin(code); }

}  // namespace zelbar
