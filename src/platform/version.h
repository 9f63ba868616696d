// The program's version, set once in the top CMakeLists.txt.
#pragma once

#include <string_view>

namespace zelbar {

// For example "1.1.0".
std::string_view program_version();

}  // namespace zelbar
