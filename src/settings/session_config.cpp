/*
 * Supplies the default values of a session and interprets its character set name. The colour and
 * character class tables feed the member initialisers of SessionConfig, so a plain SessionConfig
 * already carries them. The directories depend on the user and system, and are filled in
 * afterwards by session_config_defaults.
 */
#include "settings/session_config.h"

#include <cctype>

#include "settings/settings_locations.h"

namespace zelbar {
namespace {

// Indexed by colour number: the order matters.
// Bright blue is lighter than the classic 85,85,255 so that it reads on black.
constexpr std::array<Rgb, kColourCount> kDefaultColours = {{
    {187, 187, 187}, {255, 255, 255}, {0, 0, 0},     {85, 85, 85},    {0, 0, 0},
    {0, 255, 0},     {0, 0, 0},       {85, 85, 85},  {187, 0, 0},     {255, 85, 85},
    {0, 187, 0},     {85, 255, 85},   {187, 187, 0}, {255, 255, 85},  {0, 0, 187},
    {120, 120, 255},   {187, 0, 187},   {255, 85, 255}, {0, 187, 187},  {85, 255, 255},
    {187, 187, 187}, {255, 255, 255},
}};

// Classes of the characters 32 to 127, 32 per row: the order matters.
constexpr std::array<std::uint16_t, 96> kPrintableClasses = {
    0, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1,
    1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 2,
    1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1,
};

}  // namespace

std::array<Rgb, kColourCount> SessionConfig::default_colours() { return kDefaultColours; }

std::array<std::uint16_t, kWordnessCount> SessionConfig::default_wordness() {
  std::array<std::uint16_t, kWordnessCount> classes{};
  for (int c = 0; c < 32; ++c) classes[c] = 0;
  // The table starts at character 32, so "0" (48) reads index 16 and gets class 2, while a space
  // reads index 0 and gets class 0.
  for (int c = 32; c < 128; ++c) classes[c] = kPrintableClasses[c - 32];
  for (int c = 128; c < 192; ++c) classes[c] = 1;
  for (int c = 192; c < 256; ++c) classes[c] = 2;
  // These two signs lie among the Latin-1 letters, so they must be set after the loop that gives
  // 192 to 255 class 2.
  classes[215] = 1;  // multiplication sign
  classes[247] = 1;  // division sign
  return classes;
}

SessionConfig session_config_defaults(const SettingsLocations& locations) {
  SessionConfig config;
  config.WendleTmp = locations.temp_dir;
  config.WendleDir = locations.data_dir;
  return config;
}

SessionConfig default_session_config() {
  return session_config_defaults(settings_locations(process_environment()));
}

// Hyphens are dropped wherever they stand and letters lowered before comparing: "UTF-8" and "utf8"
// both give "utf8", while "Latin-1" gives "latin1" and returns false.
bool session_uses_utf8(const SessionConfig& config) {
  std::string name;
  for (char c : config.CharacterSet) {
    // The cast keeps bytes from 0x80 up from reaching tolower as negative values, which is
    // undefined.
    if (c != '-') name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return name == "utf8";
}

}  // namespace zelbar
