/*
 * Carries the font settings into the dialog's description line and the chooser's request, and the
 * accepted choice back into the settings.
 */
#include "dialog/font_choice.h"

#include <cstdlib>

#include "dialog/setting_text.h"

namespace zelbar {

std::string font_description(const SessionConfig& config) {
  std::string text = "Font: " + config.Font + ", ";
  if (config.FontIsBold != 0) text += "bold, ";
  int height = config.FontHeight;
  if (height == 0) return text + "default height";
  // Widened before abs, because negating the lowest int would overflow.
  return text + std::to_string(std::abs(static_cast<long long>(height))) +
         (height < 0 ? "-pixel" : "-point");
}

FontRequest font_request(const SessionConfig& config) {
  FontRequest request;
  request.face = config.Font.substr(0, kFontRequestFaceLength);
  request.height = config.FontHeight;
  request.weight = config.FontIsBold != 0 ? kBoldWeight : 0;
  request.char_set = config.FontCharSet;
  return request;
}

void apply_font_choice(const FontChoice& choice, SessionConfig& config) {
  config.Font = cut_to_setting(choice.face, kFontSize);
  // Only a weight of exactly 700 is stored as bold; 600 or 900 is stored as not bold.
  config.FontIsBold = choice.weight == kBoldWeight ? 1 : 0;
  config.FontCharSet = choice.char_set;
  config.FontHeight = choice.height;
}

}  // namespace zelbar
