// The terminal font as the dialog shows it and as the font chooser edits it.
#pragma once

#include <optional>
#include <string>

#include "settings/session_config.h"

namespace zelbar {

// "Font: FixedSys, 10-point": the face, "bold, " when bold, then the height
// ("%d-pixel" for a negative FontHeight, "%d-point" for a positive one,
// "default height" for 0).
std::string font_description(const SessionConfig& config);

// What the chooser starts from.
struct FontRequest {
  std::string face;  // the first 31 bytes of Font
  int height = 0;    // FontHeight: negative pixels, positive points, 0 default
  int weight = 0;    // 700 bold, 0 normal
  int char_set = 0;
};

// What the user accepted in the chooser.
struct FontChoice {
  std::string face;
  int height = 0;  // as FontHeight
  int weight = 0;  // 100 .. 900
  int char_set = 0;
};

inline constexpr int kBoldWeight = 700;
inline constexpr int kFontRequestFaceLength = 31;

FontRequest font_request(const SessionConfig& config);
void apply_font_choice(const FontChoice& choice, SessionConfig& config);

}  // namespace zelbar
