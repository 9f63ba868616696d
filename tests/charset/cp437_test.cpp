// Code page 437 as the OEM face draws it: every byte is a glyph, the control
// bytes included.
#include "charset/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace zelbar {
namespace {

TEST(Cp437, BytesShowTheirGlyphs) {
  struct Case {
    unsigned char byte;
    char16_t glyph;
  } cases[] = {
      {0x00, u' '},      {0x01, u'\u263A'}, {0x07, u'\u2022'}, {0x0A, u'\u25D9'},  // blank, smiley, bullet, inverse circle
      {0x14, u'\u00B6'}, {0x15, u'\u00A7'}, {0x1B, u'\u2190'}, {0x1F, u'\u25BC'},  // pilcrow, section, arrows
      {0x20, u' '},      {0x41, u'A'},      {0x7E, u'~'},      {0x7F, u'\u2302'},  // ASCII, then the house
      {0x80, u'\u00C7'}, {0x82, u'\u00E9'}, {0x9B, u'\u00A2'}, {0x9E, u'\u20A7'},  // Latin letters, cent, peseta
      {0xB0, u'\u2591'}, {0xB3, u'\u2502'}, {0xC4, u'\u2500'}, {0xC5, u'\u253C'},  // shades and box drawing
      {0xC9, u'\u2554'}, {0xD9, u'\u2518'}, {0xDA, u'\u250C'}, {0xDB, u'\u2588'},
      {0xE0, u'\u03B1'}, {0xE1, u'\u00DF'}, {0xE3, u'\u03C0'}, {0xEC, u'\u221E'},  // Greek and mathematics
      {0xF8, u'\u00B0'}, {0xFA, u'\u00B7'}, {0xFE, u'\u25A0'}, {0xFF, u'\u00A0'},
  };
  for (const Case& c : cases) EXPECT_EQ(cp437_to_unicode(c.byte), c.glyph) << std::hex << int(c.byte);
}

// A row of the table shifted or repeated would draw one glyph for two bytes,
// or a control character the face cannot show.
TEST(Cp437, EveryByteButTheBlankHasItsOwnVisibleGlyph) {
  std::set<char16_t> glyphs;
  for (int byte = 0x01; byte <= 0xFF; ++byte) {
    char16_t glyph = cp437_to_unicode(static_cast<unsigned char>(byte));
    EXPECT_TRUE(glyphs.insert(glyph).second) << std::hex << byte;
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << std::hex << byte;
  }
}

}  // namespace
}  // namespace zelbar
