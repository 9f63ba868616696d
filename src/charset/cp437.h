// Code page 437, the character set of the OEM face, in which line drawing
// (and, in one FontVTMode, all text) is shown.
#pragma once

namespace zelbar {

// The glyph a byte shows: the control bytes 0x00-0x1F and 0x7F are drawn as
// the code page's pictures (0x00 as a blank), not acted on.
char16_t cp437_to_unicode(unsigned char byte);

}  // namespace zelbar
