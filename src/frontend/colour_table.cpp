/*
 * Maps two outside numberings, the configured colours and the host's palette indices, onto the 24
 * logical entries through constant tables. The settings give the defaults a ColourTable starts
 * from; the host's changes then overwrite one or two entries at a time until a reset.
 */
#include "frontend/colour_table.h"

namespace zelbar {

namespace {

// The entries each colour setting fills, by setting number; -1 for none.
struct SettingEntries {
  int first, second;
};
// Setting 4 fills entries 20 and 21, so both cursor text variants share one colour; setting 6
// fills entry 0.
constexpr std::array<SettingEntries, kColourCount> kEntriesOfSetting{{
    {16, -1}, {17, -1}, {18, -1}, {19, -1}, {20, 21}, {22, 23},  // defaults and cursor
    {0, -1},  {1, -1},  {2, -1},  {3, -1},  {4, -1},  {5, -1},  {6, -1},  {7, -1},
    {8, -1},  {9, -1},  {10, -1}, {11, -1}, {12, -1}, {13, -1}, {14, -1}, {15, -1},
}};

// The entries each host palette index changes; index order matters.
constexpr std::array<SettingEntries, 21> kEntriesOfPaletteIndex{{
    {0, -1},  {2, -1},  {4, -1},  {6, -1},  {8, -1},  {10, -1}, {12, -1}, {14, -1},
    {1, -1},  {3, -1},  {5, -1},  {7, -1},  {9, -1},  {11, -1}, {13, -1}, {15, -1},
    {16, -1}, {17, -1}, {18, 19}, {20, 21}, {22, 23},
}};

}  // namespace

ColourEntries palette_from_settings(const SessionConfig& config) {
  ColourEntries entries{};
  for (int setting = 0; setting < kColourCount; ++setting) {
    const SettingEntries& target = kEntriesOfSetting[setting];
    entries[target.first] = config.Colour[setting];
    if (target.second >= 0) entries[target.second] = config.Colour[setting];
  }
  return entries;
}

// Index 8 changes entry 1, the bright variant of colour 0; -1 and 21 are rejected before the table
// is read.
bool ColourTable::set_palette_entry(int index, Rgb colour) {
  if (index < 0 || index >= static_cast<int>(kEntriesOfPaletteIndex.size())) return false;
  const SettingEntries& target = kEntriesOfPaletteIndex[index];
  colours_[target.first] = colour;
  if (target.second >= 0) colours_[target.second] = colour;
  return true;
}

}  // namespace zelbar
