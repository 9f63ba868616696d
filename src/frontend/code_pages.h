// The display character sets where bytes meet Unicode: Windows-1252 for
// ordinary text, code page 437 for the OEM face, and the DEC graphics that a
// font with the X Window encoding holds at 0x01-0x1F.
#pragma once

#include <cstdint>

namespace zelbar {

char16_t windows1252_to_unicode(unsigned char byte);
char16_t cp437_to_unicode(unsigned char byte);
// Bytes 0x01-0x1F as the DEC special graphics glyphs 0x60-0x7E stand for;
// other bytes as Windows-1252.
char16_t x_windows_graphics_to_unicode(unsigned char byte);

}  // namespace zelbar
