// The lines of the character-class list: one per character code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelbar {

// "%d\t(0x%02X)\t%c\t%d": the code, again in hexadecimal, the character
// itself (a space for the codes 0 to 32 and 127) and its class.
std::string character_class_line(int code, int character_class);

// The class field as an unsigned decimal number. Nothing when it is not one,
// or when the value is too large for a class.
std::optional<std::uint16_t> read_character_class(std::string_view text);

}  // namespace zelbar
