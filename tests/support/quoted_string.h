// The quoted strings of the test scripts (terminal and Telnet): C-style
// escapes \e \r \n \t \a \b \f \v \0 \xHH \\ \"; any other escaped
// character stands for itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelbar::testing {

// Decodes the string whose opening quote is text[i]; on success i is just
// past the closing quote. On failure error says why.
bool decode_quoted(std::string_view text, std::size_t& i, std::string& out, std::string& error);

}  // namespace zelbar::testing
