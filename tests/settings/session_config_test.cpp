/*
 * Checks the defaults a session configuration starts with, and how environment variables become
 * the store path and the data and temporary directories. The defaults test passes its directories
 * in directly, while the location test supplies its own lookup function, so neither depends on the
 * variables of the machine running it. Paths are compared as exact text, trailing slashes
 * included.
 */
#include "settings/session_config.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "settings/settings_locations.h"

namespace zelbar {
namespace {

TEST(SessionConfigDefaults, PlatformDirectoriesAndFixedValues) {
  SessionConfig config = session_config_defaults({"/var/tmp", "/home/u/.local/share/zelbar/"});
  EXPECT_EQ(config.WendleTmp, "/var/tmp");
  EXPECT_EQ(config.WendleDir, "/home/u/.local/share/zelbar/");
  EXPECT_EQ(config.WendleConfig, "definitions");
  EXPECT_EQ(config.WendleEditor, "");
  EXPECT_EQ(config.WendlePager, "");
  EXPECT_EQ(config.HostName, "");
  EXPECT_EQ(config.PortNumber, 23);
  EXPECT_EQ(config.Protocol, kProtocolTelnet);
  EXPECT_EQ(config.TerminalType, "xterm");
  EXPECT_EQ(config.Colour[5], (Rgb{0, 255, 0}));
  EXPECT_EQ(config.Colour[21], (Rgb{255, 255, 255}));
}

// Codes from 192 up follow Latin-1 letters: 192 is in class 2, while 215 and 247, the
// multiplication and division signs, stay in class 1.
TEST(SessionConfigDefaults, WordClassesOfSampleCharacters) {
  const auto classes = SessionConfig::default_wordness();
  // Table of (character, class).
  const std::pair<int, int> cases[] = {
      {0, 0},   {31, 0},  {' ', 0}, {'!', 1}, {'"', 2}, {'-', 2}, {'0', 2}, {'9', 2},
      {':', 1}, {'@', 1}, {'A', 2}, {'Z', 2}, {'[', 1}, {'_', 2}, {'`', 1}, {'a', 2},
      {'z', 2}, {'{', 1}, {127, 1}, {128, 1}, {191, 1}, {192, 2}, {215, 1}, {247, 1},
      {255, 2},
  };
  for (const auto& [c, cls] : cases) EXPECT_EQ(classes[c], cls) << "character " << c;
}

TEST(SettingsLocations, XdgVariablesThenHome) {
  std::map<std::string, std::string> vars;
  // Captures vars by reference, so the assignments further down take effect at the next call; an
  // absent name gives null.
  EnvironmentLookup env = [&](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
  vars["HOME"] = "/home/u";
  EXPECT_EQ(session_store_path(env), "/home/u/.config/zelbar/sessions.sqlite3");
  EXPECT_EQ(settings_locations(env).data_dir, "/home/u/.local/share/zelbar/");
  EXPECT_EQ(settings_locations(env).temp_dir, "/tmp");

  // The slash at the end must not be doubled: /cfg/ leads to /cfg/zelbar, and /data gets the
  // separator it lacks.
  vars["XDG_CONFIG_HOME"] = "/cfg/";
  vars["XDG_DATA_HOME"] = "/data";
  vars["TMPDIR"] = "/scratch";
  EXPECT_EQ(session_store_path(env), "/cfg/zelbar/sessions.sqlite3");
  EXPECT_EQ(settings_locations(env).data_dir, "/data/zelbar/");
  EXPECT_EQ(settings_locations(env).temp_dir, "/scratch");

  vars["XDG_CONFIG_HOME"] = "relative";  // not absolute: ignored
  EXPECT_EQ(session_store_path(env), "/home/u/.config/zelbar/sessions.sqlite3");
}

}  // namespace
}  // namespace zelbar
