// Reading the dialog's number and text fields into settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelbar {

// The text a setting of `size` bytes (its NUL counted) keeps: the first
// size - 1 bytes.
std::string cut_to_setting(std::string_view text, int size);

// An unsigned decimal number with optional blanks around it, as the number
// fields read it. Nothing when the text holds anything else, or a value the
// setting (a signed 32-bit number) cannot hold.
std::optional<int> read_unsigned_field(std::string_view text);

}  // namespace zelbar
