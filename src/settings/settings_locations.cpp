/*
 * Builds the session store path and the data and temporary directories from variables looked up
 * through the caller's function. The XDG paths go through base_directory, which falls back to a
 * place below the home directory and ends its result in a slash, so names can be appended
 * directly.
 */
#include "settings/settings_locations.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace zelbar {
namespace {

// XDG base directories must be absolute; a relative value is ignored.
std::string absolute_variable(const EnvironmentLookup& env, const char* name) {
  const char* value = env(name);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::string home_directory(const EnvironmentLookup& env) {
  std::string home = absolute_variable(env, "HOME");
  if (!home.empty()) return home;
  // The record belongs to the C library and a later call may overwrite it; returning a std::string
  // copies the directory out.
  const passwd* entry = getpwuid(getuid());
  if (entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  return "/";
}

std::string with_slash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

std::string base_directory(const EnvironmentLookup& env, const char* variable,
                           const char* fallback_below_home) {
  std::string base = absolute_variable(env, variable);
  if (base.empty()) base = with_slash(home_directory(env)) + fallback_below_home;
  return with_slash(base);
}

}  // namespace

EnvironmentLookup process_environment() {
  return [](const char* name) -> const char* { return std::getenv(name); };
}

std::string session_store_path(const EnvironmentLookup& env) {
  return base_directory(env, "XDG_CONFIG_HOME", ".config") + "zelbar/sessions.sqlite3";
}

SettingsLocations settings_locations(const EnvironmentLookup& env) {
  SettingsLocations locations;
  const char* tmp = env("TMPDIR");
  // An empty TMPDIR counts as unset, but unlike the XDG variables a relative one is accepted.
  locations.temp_dir = (tmp != nullptr && tmp[0] != '\0') ? tmp : "/tmp";
  locations.data_dir = base_directory(env, "XDG_DATA_HOME", ".local/share") + "zelbar/";
  return locations;
}

}  // namespace zelbar
