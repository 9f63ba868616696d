// The texts of network errors. Errors carry the classic socket error codes
// (10004 "interrupted" ... 10101 "graceful shutdown"), so that every code
// the system reports keeps one fixed text; errno values map onto them.
#pragma once

#include <string_view>

namespace zelbar {

// The code for a POSIX errno value; 0 for values without a counterpart.
int network_error_code(int errno_value);

// The text for a code; "Unknown network error" for 0 and unknown codes.
std::string_view network_error_text(int code);

// Shorthand: the text for an errno value.
inline std::string_view network_errno_text(int errno_value) {
  return network_error_text(network_error_code(errno_value));
}

}  // namespace zelbar
