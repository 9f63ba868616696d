// Windows-1252 both ways: the bytes 0x80-0x9F, where it differs from
// Latin-1, the five bytes it leaves undefined, and characters it lacks.
#include "charset/windows1252.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace zelbar {
namespace {

struct ByteCase {
  unsigned char byte;
  char16_t character;
};

// Written from the published code page, not from the implementation's table.
constexpr ByteCase kHighControls[] = {
    {0x80, u'\u20AC'},  // euro sign
    {0x81, u'\u0081'},  // undefined
    {0x82, u'\u201A'},  // single low-9 quotation mark
    {0x83, u'\u0192'},  // f with hook
    {0x84, u'\u201E'},  // double low-9 quotation mark
    {0x85, u'\u2026'},  // ellipsis
    {0x86, u'\u2020'},  // dagger
    {0x87, u'\u2021'},  // double dagger
    {0x88, u'\u02C6'},  // circumflex accent
    {0x89, u'\u2030'},  // per mille sign
    {0x8A, u'\u0160'},  // S with caron
    {0x8B, u'\u2039'},  // single left-pointing angle quotation mark
    {0x8C, u'\u0152'},  // ligature OE
    {0x8D, u'\u008D'},  // undefined
    {0x8E, u'\u017D'},  // Z with caron
    {0x8F, u'\u008F'},  // undefined
    {0x90, u'\u0090'},  // undefined
    {0x91, u'\u2018'},  // left single quotation mark
    {0x92, u'\u2019'},  // right single quotation mark
    {0x93, u'\u201C'},  // left double quotation mark
    {0x94, u'\u201D'},  // right double quotation mark
    {0x95, u'\u2022'},  // bullet
    {0x96, u'\u2013'},  // en dash
    {0x97, u'\u2014'},  // em dash
    {0x98, u'\u02DC'},  // small tilde
    {0x99, u'\u2122'},  // trade mark sign
    {0x9A, u'\u0161'},  // s with caron
    {0x9B, u'\u203A'},  // single right-pointing angle quotation mark
    {0x9C, u'\u0153'},  // ligature oe
    {0x9D, u'\u009D'},  // undefined
    {0x9E, u'\u017E'},  // z with caron
    {0x9F, u'\u0178'},  // Y with diaeresis
};

TEST(Windows1252, HighControlBytesBothWays) {
  for (const ByteCase& c : kHighControls) {
    EXPECT_EQ(windows1252_to_unicode(c.byte), c.character) << std::hex << int(c.byte);
    EXPECT_EQ(windows1252_from_unicode(c.character), c.byte) << std::hex << int(c.byte);
  }
}

TEST(Windows1252, LatinBytesStandForThemselves) {
  for (unsigned char byte : {0x00, 0x0A, 0x1B, 0x41, 0x7E, 0x7F, 0xA0, 0xA9, 0xE9, 0xFF}) {
    EXPECT_EQ(windows1252_to_unicode(byte), char16_t{byte}) << std::hex << int(byte);
    EXPECT_EQ(windows1252_from_unicode(byte), byte) << std::hex << int(byte);
  }
}

TEST(Windows1252, CharactersTheSetLacksHaveNoByte) {
  for (char32_t character : {
           U'\u0080', U'\u009F',      // C1 controls whose places the set gives to other characters
           U'\u0100', U'\u0416',      // Latin A with macron, Cyrillic Zhe
           U'\u20AD', U'\uFFFD',      // next to the euro sign; the replacement character
           char32_t{0xD83D},          // half of a surrogate pair, as a UTF-16 unit arrives
           U'\U0001F600',             // beyond the 16-bit range
           U'\U00010041', U'\U000120AC',  // beyond it, with 'A' and the euro sign in the low 16 bits
       })
    EXPECT_EQ(windows1252_from_unicode(character), std::nullopt) << std::hex << std::uint32_t(character);
}

TEST(Windows1252, EveryByteRoundTrips) {
  for (int byte = 0; byte < 256; ++byte) {
    char16_t character = windows1252_to_unicode(static_cast<unsigned char>(byte));
    EXPECT_EQ(windows1252_from_unicode(character), static_cast<unsigned char>(byte)) << byte;
  }
  EXPECT_EQ(windows1252_to_unicode(0x80), u'\u20AC');
  EXPECT_EQ(windows1252_to_unicode(0xE9), u'\u00E9');
  EXPECT_EQ(windows1252_from_unicode(U'\u0416'), std::nullopt);  // Cyrillic Zhe
  EXPECT_EQ(windows1252_from_unicode(U'\U0001F600'), std::nullopt);
}

// The other direction of the round trip: no character outside the set's 256
// is given a byte, wherever in Unicode it lies.
TEST(Windows1252, OnlyTheSetsCharactersHaveBytes) {
  int with_byte = 0;
  for (char32_t character = 0; character <= 0x10FFFF; ++character) {
    std::optional<unsigned char> byte = windows1252_from_unicode(character);
    if (!byte) continue;
    ++with_byte;
    ASSERT_EQ(windows1252_to_unicode(*byte), character) << std::hex << std::uint32_t(character);
  }
  EXPECT_EQ(with_byte, 256);
}

TEST(CodePages, Windows1252HighHalf) {
  EXPECT_EQ(windows1252_to_unicode(0x80), u'\u20AC');
  EXPECT_EQ(windows1252_to_unicode(0x99), u'\u2122');
  EXPECT_EQ(windows1252_to_unicode(0xE9), u'\u00E9');
  EXPECT_EQ(windows1252_to_unicode('A'), u'A');
}

}  // namespace
}  // namespace zelbar
