// How one run of cells is drawn: which face of the font set, which of the
// 24 colours, and what is drawn besides the text (an overprint for bold, a
// line for underline, the unfocused cursor's box). Pure, so the painter
// only carries it out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/session_config.h"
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
  // A 256-colour index past the basic 16, or true colour, instead of the entry.
  std::optional<Rgb> foreground_rgb, background_rgb;
  bool faint = false;  // the foreground halfway to the background
  bool italic = false, strike = false, overline = false;
  bool overprint = false;
  bool underline_line = false;
  bool unfocused_box = false;
  int width_factor = 1;  // 2 on double-width rows
};

RunStyle plan_run(CellBits attributes, int line_size, const FontState& fonts);

// The standard xterm colour of a 256-colour index 16-255: the 6×6×6 cube,
// then 24 greys.
Rgb xterm_colour(int index);

// Where a wide character's glyph goes in its two cells: centred, and
// squeezed across when its face draws it wider than them (another font's
// glyph, taken by fallback, need not match the cells).
struct WideGlyphPlace {
  double offset = 0;  // from the left of the first cell
  double scale = 1;   // across only
  bool operator==(const WideGlyphPlace&) const = default;
};
WideGlyphPlace wide_glyph_place(double advance, int cell_width);

// The characters the run shows, one string per cell (empty for the tail of
// a wide character): line-drawing cells converted by the mode, Windows-1252
// turned into code page 437 in the OEM-only mode, each byte read in the
// face's character set, and code points past 0xFF as they are.
std::vector<std::u16string> run_characters(const char32_t* text, int count, CellBits attributes,
                                           const FontState& fonts, const RunStyle& style);

}  // namespace zelbar
