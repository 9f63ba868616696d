// The fixed tables: compose pairs, line drawing, code pages and colours.
#include <gtest/gtest.h>

#include <set>

#include "charset/cp437.h"
#include "frontend/colour_table.h"
#include "frontend/compose_table.h"
#include "frontend/line_drawing.h"
#include "settings/session_config.h"

namespace zelbar {
namespace {

// Both characters of a pair lie in 0x21 to 0x7E, which is printable ASCII without the space.
// Several pairs may give one code, so a set collects the codes before coverage is checked.
TEST(ComposeTable, PairsArePrintableAndCoverEveryLatin1Character) {
  std::set<unsigned char> codes;
  for (const ComposePair& pair : compose_pairs()) {
    EXPECT_GE(pair.first, 0x21);
    EXPECT_LT(pair.first, 0x7F);
    EXPECT_GE(pair.second, 0x21);
    EXPECT_LT(pair.second, 0x7F);
    codes.insert(pair.code);
  }
  // Starts at 0xA1, leaving out the no-break space at 0xA0. The counter is an int, since an
  // unsigned char could never exceed 0xFF and the loop would not end.
  for (int code = 0xA1; code <= 0xFF; ++code) EXPECT_TRUE(codes.count(code)) << std::hex << code;
}

// Case matters where both forms exist: h and t give 0xFE, H and T give 0xDE. Swapped characters
// give the same code, as 1 2 and 2 1 both give 0xBD.
TEST(ComposeTable, LookupTriesBothOrdersThenUpperCase) {
  struct Case {
    char a, b;
    int code;  // -1: not found
  } cases[] = {
      {'\'', 'e', 0xE9}, {'e', '\'', 0xE9}, {'E', 'e', -1},  {'+', '+', '#'},  {'a', 'a', '@'},
      {'"', '"', 0xA8},  {'o', '/', 0xF8},  {'/', 'o', 0xF8}, {'/', 'O', 0xD8}, {'s', 's', 0xDF},
      {'c', '/', 0xA2},  {'1', '2', 0xBD},  {'2', '1', 0xBD}, {':', '-', 0xF7}, {'"', 'y', 0xFF},
      {'h', 't', 0xFE},  {'H', 'T', 0xDE},  {'x', 'x', 0xD7}, {'q', 'q', -1},  {'*', 'a', 0xE5},
  };
  for (const Case& c : cases) {
    auto found = compose_lookup(c.a, c.b);
    if (c.code < 0) {
      EXPECT_FALSE(found) << c.a << c.b;
    } else {
      // ASSERT, not EXPECT, because the next line dereferences the result.
      ASSERT_TRUE(found) << c.a << c.b;
      EXPECT_EQ(*found, c.code) << c.a << c.b;
    }
  }
}

// Rows from 0x60 to 0x7E are translated, while the neighbours 0x5F and 0x7F pass unchanged through
// all three functions. The X Windows value is the byte less 0x5F, so 0x71 gives 0x12. The other
// two columns follow no such rule: 0x6A becomes 0xD9 in one and a plus in the other.
TEST(LineDrawing, TheFourModesMapTheDecRange) {
  struct Case {
    unsigned char byte, x_windows, oem, ascii;
  } cases[] = {
      {0x60, 0x01, 0x2A, '*'}, {0x61, 0x02, 0xB1, '#'}, {0x66, 0x07, 0xF8, 0xB0}, {0x67, 0x08, 0xF1, 0xB1},
      {0x6A, 0x0B, 0xD9, '+'}, {0x6B, 0x0C, 0xBF, '+'}, {0x6C, 0x0D, 0xDA, '+'}, {0x6D, 0x0E, 0xC0, '+'},
      {0x6E, 0x0F, 0xC5, '+'}, {0x71, 0x12, 0xC4, '-'}, {0x74, 0x15, 0xC3, '+'}, {0x75, 0x16, 0xB4, '+'},
      {0x76, 0x17, 0xC1, '+'}, {0x77, 0x18, 0xC2, '+'}, {0x78, 0x19, 0xB3, '|'}, {0x7B, 0x1C, 0x2A, '*'},
      {0x7D, 0x1E, 0x9C, 0xA3}, {0x7E, 0x1F, 0xFA, 0xB7}, {0x5F, 0x5F, 0x5F, 0x5F}, {0x7F, 0x7F, 0x7F, 0x7F},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(line_drawing_x_windows(c.byte), c.x_windows) << std::hex << int(c.byte);
    EXPECT_EQ(line_drawing_oem(c.byte), c.oem) << std::hex << int(c.byte);
    EXPECT_EQ(line_drawing_ascii(c.byte), c.ascii) << std::hex << int(c.byte);
  }
}

// Chains two tables to check that the intermediate codes stand for the right glyphs: 0x71 becomes
// 0x12 and then U+2500, a horizontal line, and 0x6A becomes 0xD9 and then U+2518, a corner.
TEST(LineDrawing, XWindowsGlyphsAreTheDecGraphics) {
  EXPECT_EQ(x_windows_graphics_to_unicode(line_drawing_x_windows(0x71)), u'\u2500');
  EXPECT_EQ(x_windows_graphics_to_unicode(line_drawing_x_windows(0x6C)), u'\u250C');
  EXPECT_EQ(x_windows_graphics_to_unicode(line_drawing_x_windows(0x78)), u'\u2502');
  EXPECT_EQ(cp437_to_unicode(line_drawing_oem(0x6A)), u'\u2518');
}

TEST(CodePages, Windows1252ToCp437KeepsWhatCp437HasAndUsesLookAlikes) {
  int kept = 0;
  for (int byte = 0xA0; byte <= 0xFF; ++byte) {
    unsigned char converted = windows1252_to_cp437(static_cast<unsigned char>(byte));
    // Windows-1252 and Unicode agree from 0xA0 to 0xFF, so the byte itself is the expected code
    // point. Of the 96 bytes 55 come back; the other 41 do not, such as 0xFE, which turns into the
    // letter p at 0x70.
    if (cp437_to_unicode(converted) == byte) ++kept;
  }
  // 53 from the code page's upper half, and the section and pilcrow signs,
  // whose look-alikes are the code page's own glyphs at 0x15 and 0x14.
  EXPECT_EQ(kept, 55);
  EXPECT_EQ(windows1252_to_cp437(0xE9), 0x82);  // é
  EXPECT_EQ(windows1252_to_cp437(0xA0), 0xFF);
  EXPECT_EQ(windows1252_to_cp437(0xDF), 0xE1);  // ß
  EXPECT_EQ(windows1252_to_cp437(0xA7), 0x15);
  EXPECT_EQ(windows1252_to_cp437(0xD8), 0xED);
  EXPECT_EQ(windows1252_to_cp437(0xFE), 0x70);
  EXPECT_EQ(windows1252_to_cp437(0x41), 0x41);
  EXPECT_EQ(windows1252_to_cp437(0x9C), 0x9C);  // below 0xA0: unchanged
}

class Colours : public ::testing::Test {
 protected:
  SessionConfig config = session_config_defaults({"/tmp", "/tmp/zelbar/"});
  ColourTable table{palette_from_settings(config)};
  Rgb rgb(int r, int g, int b) { return {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)}; }
};

// ANSI colour n has its normal shade at entry 2n and its bold one at 2n+1, so red, colour 1, is at
// 2 and 3.
TEST_F(Colours, SettingsFillTheirEntries) {
  EXPECT_EQ(table.entry(16), rgb(187, 187, 187));  // default foreground
  EXPECT_EQ(table.entry(17), rgb(255, 255, 255));
  EXPECT_EQ(table.entry(18), rgb(0, 0, 0));
  EXPECT_EQ(table.entry(19), rgb(85, 85, 85));  // default bold background
  EXPECT_EQ(table.entry(20), rgb(0, 0, 0));
  EXPECT_EQ(table.entry(21), rgb(0, 0, 0));
  EXPECT_EQ(table.entry(22), rgb(0, 255, 0));  // cursor colour, both entries
  EXPECT_EQ(table.entry(23), rgb(0, 255, 0));
  EXPECT_EQ(table.entry(2), rgb(187, 0, 0));   // ANSI red
  EXPECT_EQ(table.entry(3), rgb(255, 85, 85));  // ANSI red bold
  EXPECT_EQ(table.entry(15), rgb(255, 255, 255));
}

TEST_F(Colours, HostPaletteIndicesChangeTheirEntries) {
  // Host indices are ordered differently from the entries: 0 to 7 go to the even entries and 8 to
  // 15 to the odd ones, so 7 sets 14 and 9 sets 3. Indices 18 to 20 set two entries each.
  struct Case {
    int index;
    std::vector<int> entries;
  } cases[] = {{0, {0}},   {1, {2}},   {7, {14}},  {8, {1}},      {9, {3}},      {15, {15}},
               {16, {16}}, {17, {17}}, {18, {18, 19}}, {19, {20, 21}}, {20, {22, 23}}};
  for (const Case& c : cases) {
    table.reset();
    ColourEntries before = table.entries();
    ASSERT_TRUE(table.set_palette_entry(c.index, rgb(1, 2, 3)));
    for (int e = 0; e < kLogicalColourCount; ++e) {
      bool changed = std::find(c.entries.begin(), c.entries.end(), e) != c.entries.end();
      EXPECT_EQ(table.entry(e), changed ? rgb(1, 2, 3) : before[e]) << c.index << " entry " << e;
    }
  }
  // 21 and -1 lie just outside the accepted range of 0 to 20; a refused index returns false.
  EXPECT_FALSE(table.set_palette_entry(21, rgb(1, 2, 3)));
  EXPECT_FALSE(table.set_palette_entry(-1, rgb(1, 2, 3)));
  table.reset();
  EXPECT_EQ(table.entries(), palette_from_settings(config));
}

}  // namespace
}  // namespace zelbar
