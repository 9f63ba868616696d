// The character-set tables: ASCII is never touched, the letters of the
// Cyrillic and Central European sets land where the published sets put them.
#include <gtest/gtest.h>

#include "terminal/char_translation.h"

namespace zelbar {
namespace {

TEST(CharTranslation, AsciiPassesEveryTable) {
  for (const ByteTable* table : {&kKoi8uToWin1251, &kWin1251ToKoi8u, &kIso88592ToWin1250, &kWin1250ToIso88592,
                                 &kIso88592ToCp852})
    for (int b = 0; b < 0x80; ++b) EXPECT_EQ((*table)[b], b);
}

TEST(CharTranslation, KoiAndWindows1251AreInversesOnLetters) {
  for (int b = 0xC0; b < 0x100; ++b) EXPECT_EQ(kKoi8uToWin1251[kWin1251ToKoi8u[b]], b) << b;
  const unsigned char koi[] = {0xB3, 0xA3, 0xB4, 0xA4, 0xB6, 0xA6, 0xB7, 0xA7, 0xBD, 0xAD};
  const unsigned char win[] = {0xA8, 0xB8, 0xAA, 0xBA, 0xB2, 0xB3, 0xAF, 0xBF, 0xA5, 0xB4};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(kKoi8uToWin1251[koi[i]], win[i]);
    EXPECT_EQ(kWin1251ToKoi8u[win[i]], koi[i]);
  }
  // Symbols at different codes in the two sets pass unchanged.
  for (int b : {0x9A, 0x9C, 0x9E, 0xBF}) EXPECT_EQ(kKoi8uToWin1251[b], b);
  for (int b : {0xA0, 0xB0, 0xB7, 0xA9}) EXPECT_EQ(kWin1251ToKoi8u[b], b);
}

TEST(CharTranslation, CentralEuropeanTables) {
  struct Case {
    const ByteTable& table;
    int from, to;
  };
  const Case cases[] = {
      {kIso88592ToWin1250, 0xA1, 0xA5},  // A with ogonek
      {kIso88592ToWin1250, 0xA9, 0x8A},  // S with caron
      {kIso88592ToWin1250, 0x85, 0x85},  // 0x80-0x9F unchanged
      {kWin1250ToIso88592, 0x8A, 0xA9},
      {kWin1250ToIso88592, 0x84, 0x22},  // low quotation mark to a plain one
      {kWin1250ToIso88592, 0x96, 0x2D},
      {kWin1250ToIso88592, 0xB7, 0xFF},
      {kWin1250ToIso88592, 0x80, 0x80},
      {kWin1250ToIso88592, 0xB6, 0xB6},
      {kIso88592ToCp852, 0xA1, 0xA4},  // A with ogonek in code page 852
      {kIso88592ToCp852, 0xE8, 0x9F},  // c with caron
      {kIso88592ToCp852, 0x80, 0xF2},
      {kIso88592ToCp852, 0x8A, 0x8A},
      {kIso88592ToCp852, 0x91, 0x22},
  };
  for (const Case& c : cases) EXPECT_EQ(c.table[c.from], c.to) << std::hex << c.from;
}

TEST(CharTranslation, SettingsChooseOneTableByPrecedence) {
  SessionConfig config;
  EXPECT_EQ(&incoming_translation(config), &kIdentityBytes);
  config.Xlat88592CP852 = 1;
  EXPECT_EQ(&incoming_translation(config), &kIso88592ToCp852);
  EXPECT_EQ(&outgoing_translation(config), &kWin1250ToIso88592);
  config.Xlat88592 = 1;
  EXPECT_EQ(&incoming_translation(config), &kIso88592ToWin1250);
  config.KoiWinXlat = 1;
  EXPECT_EQ(translate_incoming(config, 0xC1), 0xE0);
  EXPECT_EQ(translate_outgoing(config, 0xE0), 0xC1);
}

TEST(CharTranslation, CyrillicKeys) {
  struct Case {
    char key;
    int letter;
  };
  const Case cases[] = {{'q', 0xE9}, {'Q', 0xC9}, {';', 0xE6}, {'\'', 0xFD}, {'"', 0xDD},
                        {'/', 0x2E}, {'?', 0x2C}, {'|', 0xAF}, {'`', '`'},  {'~', '~'}, {'1', '1'}};
  for (const Case& c : cases) EXPECT_EQ(translate_cyrillic_key(static_cast<unsigned char>(c.key)), c.letter) << c.key;
}

}  // namespace
}  // namespace zelbar
