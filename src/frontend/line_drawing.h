// The four ways of showing DEC line-drawing characters (the FontVTMode
// setting), the glyphs of a font with the X Window encoding, and the
// Windows-1252 to code page 437 conversion of the OEM-only mode.
#pragma once

namespace zelbar {

enum LineDrawingMode : int {
  kLineDrawingXWindows = 0,    // the font holds the glyphs at 0x01-0x1F
  kLineDrawingAnsiAndOem = 1,  // the OEM face for line drawing
  kLineDrawingOemOnly = 2,     // all text in the OEM face
  kLineDrawingPoorMan = 3,     // + - and |
};

// Each maps bytes 0x60-0x7E and returns other bytes unchanged.
unsigned char line_drawing_x_windows(unsigned char byte);
unsigned char line_drawing_oem(unsigned char byte);
unsigned char line_drawing_ascii(unsigned char byte);

// What a byte shows in a font with the X Window encoding: 0x01-0x1F hold the
// DEC special graphics glyphs of 0x60-0x7E, other bytes are Windows-1252.
char16_t x_windows_graphics_to_unicode(unsigned char byte);

// Bytes 0xA0-0xFF to code page 437: the character itself where code page
// 437 has it, else a look-alike; other bytes unchanged.
unsigned char windows1252_to_cp437(unsigned char byte);

}  // namespace zelbar
