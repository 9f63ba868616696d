#include "frontend/run_style.h"

#include "charset/cp437.h"
#include "charset/windows1252.h"
#include "frontend/colour_table.h"
#include "frontend/line_drawing.h"

namespace zelbar {

namespace {

// The focused cursor keeps only these bits and shows cursor text on the
// cursor colour.
Cell focused_cursor_attributes(Cell attributes, BoldStyle bold_style) {
  Cell kept = ATTR_LINEDRAW | ATTR_UK | ATTR_UNDERLINE;
  if (bold_style != BoldStyle::BrightColour) kept |= ATTR_BOLD;
  return (attributes & kept) | (static_cast<Cell>(kCursorTextColour) << ATTR_FG_SHIFT) |
         (static_cast<Cell>(kCursorColour) << ATTR_BG_SHIFT) | ATTR_CURSOR_FOCUSED;
}

bool oem_line_drawing(const FontState& fonts) {
  return fonts.line_drawing_mode == kLineDrawingOemOnly ||
         (fonts.line_drawing_mode == kLineDrawingAnsiAndOem && fonts.available[kSlotOem]);
}

Cell effective_attributes(Cell attributes, const FontState& fonts) {
  if (attributes & ATTR_CURSOR_FOCUSED) return focused_cursor_attributes(attributes, fonts.bold_style);
  return attributes;
}

}  // namespace

RunStyle plan_run(Cell attributes, int line_size, const FontState& fonts) {
  Cell attr = effective_attributes(attributes, fonts);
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
    style.slot &= kSlotOem;
  }
  if (underline && fonts.underline_font_blank) style.underline_line = true;
  if (underline && fonts.underline_style == UnderlineStyle::DrawnLine) style.underline_line = true;

  style.foreground = 2 * cell_foreground(attr);
  style.background = 2 * cell_background(attr);
  if (attr & ATTR_REVERSE) std::swap(style.foreground, style.background);
  if (fonts.bold_style == BoldStyle::BrightColour) {
    if (bold) style.foreground += 1;
    if (attr & ATTR_BLINK) style.background += 1;
  }
  style.overprint = fonts.bold_style == BoldStyle::Overprint && bold;
  style.unfocused_box = (attributes & ATTR_CURSOR_UNFOCUSED) != 0;
  return style;
}

std::u16string run_characters(const unsigned char* bytes, int count, Cell attributes,
                              const FontState& fonts, const RunStyle& style) {
  bool line_drawing = (attributes & ATTR_LINEDRAW) != 0;
  bool oem_only = fonts.line_drawing_mode == kLineDrawingOemOnly;
  std::u16string text;
  text.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    unsigned char byte = bytes[i];
    if (oem_only) byte = windows1252_to_cp437(byte);
    if (line_drawing) {
      if (fonts.line_drawing_mode == kLineDrawingXWindows) byte = line_drawing_x_windows(byte);
      else if (oem_line_drawing(fonts)) byte = line_drawing_oem(byte);
      else byte = line_drawing_ascii(byte);
    }
    if (style.slot & kSlotOem) text += cp437_to_unicode(byte);
    else if (byte < 0x20) text += x_windows_graphics_to_unicode(byte);
    else text += windows1252_to_unicode(byte);
  }
  return text;
}

}  // namespace zelbar
