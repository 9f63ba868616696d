// How one run of cells is drawn: which face of the font set, which of the
// 24 colours, and what is drawn besides the text (an overprint for bold, a
// line for underline, the unfocused cursor's box). Pure, so the painter
// only carries it out.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "terminal/cell.h"

namespace zelbar {

enum class BoldStyle { BrightColour, BoldFace, Overprint };
enum class UnderlineStyle { UnderlineFace, DrawnLine };

// Font slots: bold 1 + underline 2 + OEM 4.
inline constexpr int kSlotBold = 1;
inline constexpr int kSlotUnderline = 2;
inline constexpr int kSlotOem = 4;
inline constexpr int kFontSlots = 8;

// What make_fonts left behind.
struct FontState {
  BoldStyle bold_style = BoldStyle::BrightColour;
  UnderlineStyle underline_style = UnderlineStyle::UnderlineFace;
  bool underline_font_blank = false;
  std::array<bool, kFontSlots> available{};
  int line_drawing_mode = 1;  // FontVTMode
};

struct RunStyle {
  int slot = 0;
  int foreground = 16;  // colour entries
  int background = 18;
  bool overprint = false;
  bool underline_line = false;
  bool unfocused_box = false;
  int width_factor = 1;  // 2 on double-width rows
};

RunStyle plan_run(Cell attributes, int line_size, const FontState& fonts);

// The characters the run shows, as UTF-16 for the chosen face: line-drawing
// cells converted by the mode, Windows-1252 turned into code page 437 in
// the OEM-only mode, and each byte read in the face's character set.
std::u16string run_characters(const unsigned char* bytes, int count, Cell attributes,
                              const FontState& fonts, const RunStyle& style);

}  // namespace zelbar
