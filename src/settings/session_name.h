// Session names as the store keeps them. Control bytes, space, "%", "*",
// "?", "\", DEL, every byte from 0x80 and a leading "." are written as "%"
// and two upper-case hexadecimal digits.
#pragma once

#include <string>
#include <string_view>

namespace zelbar {

// The name of the session that supplies the starting values; it always heads
// the session list.
inline constexpr std::string_view kDefaultSessionName = "Default Settings";

std::string escape_session_name(std::string_view name);

// "%" and two upper-case hexadecimal digits become that byte; any other "%"
// stays as it is.
std::string unescape_session_name(std::string_view key);

}  // namespace zelbar
