// zelbar-cli's conversion between the session's character set and the
// terminal's locale encoding.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "console/display_encoding.h"

namespace zelbar {
namespace {

TEST(DisplayEncoding, TheSessionsCharsetFollowsTranslationThenFont) {
  // The KOI flag wins over the others, either Latin-2 flag wins over the font, and the font
  // decides only when all three are 0: {1, 1, 0, 255} gives KOI8-U, not ISO-8859-2 or CP437. A
  // font charset without a mapping, such as 77, gives CP1252.
  struct Case {
    int koi, x88592, cp852, font_charset;
    const char* charset;
  } cases[] = {
      {0, 0, 0, 0, "CP1252"},    {0, 0, 0, 255, "CP437"},     {0, 0, 0, 204, "CP1251"},
      {1, 0, 0, 0, "KOI8-U"},    {0, 1, 0, 0, "ISO-8859-2"},  {0, 0, 1, 0, "ISO-8859-2"},
      {1, 1, 0, 255, "KOI8-U"},  {0, 0, 0, 77, "CP1252"},
  };
  for (const Case& c : cases) {
    SessionConfig config;
    config.KoiWinXlat = c.koi;
    config.Xlat88592 = c.x88592;
    config.Xlat88592CP852 = c.cp852;
    config.FontCharSet = c.font_charset;
    EXPECT_EQ(session_charset(config), c.charset) << c.koi << c.x88592 << c.cp852 << " " << c.font_charset;
  }
}

TEST(DisplayEncoding, ConvertsOnlyForALocaleOfAnotherEncoding) {
  EXPECT_TRUE(conversion_needed("CP1252", "UTF-8"));
  EXPECT_FALSE(conversion_needed("CP1252", "ANSI_X3.4-1968")) << "the C locale gets the bytes as they are";
  // The same encoding goes by several names, so comparing the plain strings would ask for a
  // needless conversion here and for koi8u.
  EXPECT_FALSE(conversion_needed("CP1252", "windows-1252"));
  EXPECT_FALSE(conversion_needed("KOI8-U", "koi8u"));
  EXPECT_TRUE(conversion_needed("ISO-8859-2", "ISO-8859-1"));
}

TEST(DisplayEncoding, ShowsEachSessionByteInTheLocalesEncoding) {
  auto encoder = OutputEncoder::make("CP1252", "UTF-8");
  ASSERT_TRUE(encoder);
  std::string out;
  // 0xE9 grows to two bytes and 0x80, the euro sign, to three, while the escape sequences pass
  // through unchanged.
  encoder->encode("caf\xe9 \x80 \x1b[1mok\x1b[0m", out);
  EXPECT_EQ(out, "caf\xc3\xa9 \xe2\x82\xac \x1b[1mok\x1b[0m");
  out.clear();
  encoder->encode("\x81", out);  // no character in Windows-1252
  EXPECT_EQ(out, "?");

  auto latin2 = OutputEncoder::make("ISO-8859-2", "UTF-8");
  ASSERT_TRUE(latin2);
  out.clear();
  latin2->encode("\x9b", out);  // a C1 control (CSI) would act on the terminal
  EXPECT_EQ(out, "?");
  // An unknown character set yields no encoder, so callers must test the result.
  EXPECT_FALSE(OutputEncoder::make("NO-SUCH-SET", "UTF-8"));
}

TEST(DisplayEncoding, TypedCharactersBecomeSessionBytesWhereverTheReadsCut) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  auto decoder = InputDecoder::make("UTF-8", "CP1252");
  ASSERT_TRUE(decoder);
  const std::string typed = "\xc3\xa9t\xc3\xa9 \xe2\x82\xac";  // "été €"
  // Cuts at 0 and at the full size hand the decoder an empty piece. A cut at 7 leaves 0xE2 in the
  // first call and 0x82 0xAC in the second, so the decoder has to keep the partial character
  // between calls.
  for (std::size_t cut = 0; cut <= typed.size(); ++cut) {
    std::string bytes = decoder->decode(typed.substr(0, cut));
    bytes += decoder->decode(typed.substr(cut));
    EXPECT_EQ(bytes, "\xe9t\xe9 \x80") << cut;
  }
  // Not in Windows-1252, and not UTF-8 at all.
  EXPECT_EQ(decoder->decode("\xe6\x97\xa5x"), "?x");
  // 0xFF never occurs in UTF-8; it becomes one '?' and must not swallow the 'y' after it.
  EXPECT_EQ(decoder->decode("\xffy"), "?y");
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace zelbar
