// The 24 logical colours: colour number k (0-7 ANSI, 8 default foreground,
// 9 default background, 10 cursor text, 11 cursor colour) is entry 2k, its
// bright or bold variant entry 2k + 1.
#pragma once

#include <array>

#include "settings/session_config.h"

namespace zelbar {

inline constexpr int kLogicalColourCount = 24;
inline constexpr int kCursorTextColour = 10;
inline constexpr int kCursorColour = 11;

using ColourEntries = std::array<Rgb, kLogicalColourCount>;

// The entries the configured colours give.
ColourEntries palette_from_settings(const SessionConfig& config);

class ColourTable {
 public:
  explicit ColourTable(const ColourEntries& defaults) : defaults_(defaults), colours_(defaults) {}

  const Rgb& entry(int index) const { return colours_[index]; }
  const ColourEntries& entries() const { return colours_; }
  const ColourEntries& defaults() const { return defaults_; }

  // The host's palette index (0-7 ANSI, 8-15 their bright variants, 16 the
  // default foreground, 17 its bold variant, 18 the default background with
  // its bold variant, 19 the cursor text, 20 the cursor colour) changes one
  // or two entries. Other indices change nothing (false).
  bool set_palette_entry(int index, Rgb colour);
  void reset() { colours_ = defaults_; }
  // New settings: new defaults, and every entry back to them.
  void set_defaults(const ColourEntries& defaults) { defaults_ = colours_ = defaults; }

 private:
  ColourEntries defaults_;
  ColourEntries colours_;
};

}  // namespace zelbar
