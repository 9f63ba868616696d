// Where this user's settings and data live. The lookups take the environment
// as a function so that tests can supply their own.
#pragma once

#include <functional>
#include <string>

#include "settings/session_config.h"

namespace zelbar {

// Returns the value of an environment variable, or nullptr when it is unset.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The process environment (getenv).
EnvironmentLookup process_environment();

// $XDG_CONFIG_HOME/zelbar/sessions.sqlite3, else ~/.config/zelbar/sessions.sqlite3.
std::string session_store_path(const EnvironmentLookup& env);

// WendleTmp: $TMPDIR, else /tmp. WendleDir: $XDG_DATA_HOME/zelbar/, else
// ~/.local/share/zelbar/.
SettingsLocations settings_locations(const EnvironmentLookup& env);

}  // namespace zelbar
