#include "dialog/colour_list.h"

#include <iterator>

namespace zelbar {

namespace {

// Without bold as colour: the four default and cursor entries, then every
// second setting from ANSI Black on. The order matters.
constexpr int kPlainColourSettings[] = {0, 2, 4, 5, 6, 8, 10, 12, 14, 16, 18, 20};

}  // namespace

int colour_list_size(bool bold_as_colour) {
  return bold_as_colour ? kColourCount : static_cast<int>(std::size(kPlainColourSettings));
}

int colour_setting_for_entry(int entry, bool bold_as_colour) {
  return bold_as_colour ? entry : kPlainColourSettings[entry];
}

int colour_entry_for_setting(int setting, bool bold_as_colour) {
  for (int entry = 0; entry < colour_list_size(bold_as_colour); ++entry)
    if (colour_setting_for_entry(entry, bold_as_colour) == setting) return entry;
  return -1;
}

std::vector<int> colour_list_settings(bool bold_as_colour) {
  std::vector<int> settings;
  for (int entry = 0; entry < colour_list_size(bold_as_colour); ++entry)
    settings.push_back(colour_setting_for_entry(entry, bold_as_colour));
  return settings;
}

}  // namespace zelbar
