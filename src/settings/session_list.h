// The list of sessions the configuration dialog offers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/session_store.h"

namespace zelbar {

// "Default Settings" before everything; other names by their bytes taken as
// unsigned, a name before any longer name it begins.
bool session_name_less(std::string_view a, std::string_view b);

// "Default Settings" (whether stored or not), then every stored session,
// sorted by session_name_less.
std::vector<std::string> build_session_list(SessionStore& store);

}  // namespace zelbar
