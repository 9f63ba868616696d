/*
 * Turns a run's attribute bits and the state of the font set into a RunStyle, and the run's code
 * points into one UTF-16 string per cell. plan_run comes first, because byte_character, reached
 * through run_characters, reads the OEM bit of the slot it chose to pick the character set. Both
 * need the same attributes and FontState, or bytes are read in the wrong set. Nothing is kept
 * between calls.
 */
#include "frontend/run_style.h"

#include <algorithm>
#include <cmath>

#include "charset/cp437.h"
#include "charset/windows1252.h"
#include "frontend/colour_table.h"
#include "frontend/line_drawing.h"

namespace zelbar {

namespace {

// The focused cursor keeps only these bits and shows cursor text on the
// cursor colour.
CellBits focused_cursor_attributes(CellBits attributes, BoldStyle bold_style) {
  Cell kept = ATTR_LINEDRAW | ATTR_UK | ATTR_UNDERLINE;
  // BrightColour turns bold into foreground + 1 in plan_run, which would move the text off the
  // cursor's own colour entry, so bold is dropped there.
  if (bold_style != BoldStyle::BrightColour) kept |= ATTR_BOLD;
  return (attributes & kept) | (static_cast<Cell>(kCursorTextColour) << ATTR_FG_SHIFT) |
         (static_cast<Cell>(kCursorColour) << ATTR_BG_SHIFT) | ATTR_CURSOR_FOCUSED;
}

bool oem_line_drawing(const FontState& fonts) {
  return fonts.line_drawing_mode == kLineDrawingOemOnly ||
         (fonts.line_drawing_mode == kLineDrawingAnsiAndOem && fonts.available[kSlotOem]);
}

// An extended colour: indices 8-15 are the configured bright colours, past
// them the xterm palette, and true colour as it is.
void apply_extended(std::uint32_t extended, int& entry, std::optional<Rgb>& rgb, bool& bright) {
  const std::uint32_t value = extended & COLOUR_VALUE;
  if ((extended & COLOUR_KIND) == COLOUR_RGB) {
    rgb = Rgb{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
              static_cast<std::uint8_t>(value)};
  } else if ((extended & COLOUR_KIND) == COLOUR_INDEXED && value < 16) {
    // Entries come in pairs, normal then bright: index 9 gives 2 * 1 + 1 = 3. The bright flag
    // stops plan_run from adding 1 again, which would land on entry 4, the next colour.
    entry = 2 * static_cast<int>(value & 7) + (value >= 8 ? 1 : 0);
    bright = value >= 8;
  } else if ((extended & COLOUR_KIND) == COLOUR_INDEXED) {
    rgb = xterm_colour(static_cast<int>(value));
  }
}

void append_utf16(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out += static_cast<char16_t>(code);
    return;
  }
  // U+1F600 leaves 0xF600 here and becomes the pair D83D DE00.
  code -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (code >> 10));
  out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

char16_t byte_character(unsigned char byte, bool line_drawing, const FontState& fonts, const RunStyle& style) {
  if (fonts.line_drawing_mode == kLineDrawingOemOnly) byte = windows1252_to_cp437(byte);
  if (line_drawing) {
    if (fonts.line_drawing_mode == kLineDrawingXWindows) byte = line_drawing_x_windows(byte);
    else if (oem_line_drawing(fonts)) byte = line_drawing_oem(byte);
    else byte = line_drawing_ascii(byte);
  }
  // The slot decides, not the mode: plan_run sets the OEM bit under the same conditions that send
  // line drawing through line_drawing_oem above.
  if (style.slot & kSlotOem) return cp437_to_unicode(byte);
  if (byte < 0x20) return x_windows_graphics_to_unicode(byte);
  return windows1252_to_unicode(byte);
}

CellBits effective_attributes(CellBits attributes, const FontState& fonts) {
  if (attributes & ATTR_CURSOR_FOCUSED) return focused_cursor_attributes(attributes, fonts.bold_style);
  return attributes;
}

}  // namespace

RunStyle plan_run(CellBits attributes, int line_size, const FontState& fonts) {
  CellBits attr = effective_attributes(attributes, fonts);
  RunStyle style;
  style.width_factor = line_size != 0 ? 2 : 1;
  style.slot = fonts.line_drawing_mode == kLineDrawingOemOnly ? kSlotOem : 0;
  if ((attr & ATTR_LINEDRAW) && fonts.line_drawing_mode == kLineDrawingAnsiAndOem && fonts.available[kSlotOem]) {
    style.slot |= kSlotOem;
  }
  bool bold = (attr & ATTR_BOLD) != 0;
  bool underline = (attr & ATTR_UNDERLINE) != 0;
  if (fonts.bold_style == BoldStyle::BoldFace && bold) style.slot += kSlotBold;
  if (fonts.underline_style == UnderlineStyle::UnderlineFace && underline) style.slot += kSlotUnderline;
  if (!fonts.available[style.slot]) {
    if (style.slot & kSlotUnderline) style.underline_line = true;
    // Falls back to the plain face but keeps the OEM bit, since the character set hangs on it:
    // slot 7 becomes 4, with the underline drawn as a line.
    style.slot &= kSlotOem;
  }
  if (underline && fonts.underline_font_blank) style.underline_line = true;
  if (underline && fonts.underline_style == UnderlineStyle::DrawnLine) style.underline_line = true;

  style.foreground = 2 * cell_foreground(attr);
  style.background = 2 * cell_background(attr);
  bool bright_foreground = false, bright_background = false;
  apply_extended(cell_foreground_ext(attr), style.foreground, style.foreground_rgb, bright_foreground);
  apply_extended(cell_background_ext(attr), style.background, style.background_rgb, bright_background);
  // Swapped before bold and blink brighten, so they act on the colours as shown: foreground 2 and
  // background 8 reversed give foreground 8, and bold makes it 9.
  if (attr & ATTR_REVERSE) {
    std::swap(style.foreground, style.background);
    std::swap(style.foreground_rgb, style.background_rgb);
    std::swap(bright_foreground, bright_background);
  }
  if (fonts.bold_style == BoldStyle::BrightColour) {
    if (bold && !bright_foreground) style.foreground += 1;
    if ((attr & ATTR_BLINK) && !bright_background) style.background += 1;
  }
  style.faint = (attr & ATTR_FAINT) != 0;
  style.italic = (attr & ATTR_ITALIC) != 0;
  style.strike = (attr & ATTR_STRIKE) != 0;
  style.overline = (attr & ATTR_OVERLINE) != 0;
  style.overprint = fonts.bold_style == BoldStyle::Overprint && bold;
  // Taken from the caller's bits, as the focused cursor's mask does not keep this one.
  style.unfocused_box = (attributes & ATTR_CURSOR_UNFOCUSED) != 0;
  return style;
}

Rgb xterm_colour(int index) {
  auto byte = [](int v) { return static_cast<std::uint8_t>(v); };
  if (index >= 232) {
    const int grey = 8 + 10 * (index - 232);
    return {byte(grey), byte(grey), byte(grey)};
  }
  // Indices below 16 count as 16, black. For 208, n is 192, the steps are 5, 2 and 0, and the
  // colour is 255, 135, 0.
  const int n = std::max(index, 16) - 16;
  auto level = [](int step) { return step == 0 ? 0 : 55 + 40 * step; };
  return {byte(level(n / 36)), byte(level(n / 6 % 6)), byte(level(n % 6))};
}

WideGlyphPlace wide_glyph_place(double advance, int cell_width) {
  const double room = 2.0 * cell_width;
  // With cells 8 wide the room is 16: an advance of 20 is squeezed by 0.8 from offset 0, one of 13
  // starts at pixel 1. No advance keeps the defaults.
  if (advance <= 0) return {};
  if (advance > room) return {0, room / advance};
  // Whole pixels keep the strokes sharp.
  return {std::floor((room - advance) / 2), 1};
}

std::vector<std::u16string> run_characters(const char32_t* text, int count, CellBits attributes,
                                           const FontState& fonts, const RunStyle& style) {
  bool line_drawing = (attributes & ATTR_LINEDRAW) != 0;
  std::vector<std::u16string> characters(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::u16string& out = characters[static_cast<std::size_t>(i)];
    if (text[i] == 0) continue;  // a wide character's tail
    const char32_t code = text[i] & 0x1FFFFF;
    const char32_t mark_offset = text[i] >> DRAWN_MARK_SHIFT;
    if (code > 0xFF) {
      append_utf16(out, code);
    } else {
      out += byte_character(static_cast<unsigned char>(code), line_drawing, fonts, style);
    }
    // The offset counts from 1, so that 0 can mean no mark; 1 gives kFirstKeptMark itself.
    if (mark_offset != 0) out += static_cast<char16_t>(kFirstKeptMark - 1 + mark_offset);
  }
  return characters;
}

}  // namespace zelbar
