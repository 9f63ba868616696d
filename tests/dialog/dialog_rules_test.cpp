// The dialog's rules that need no window: font texts, class lines, number
// fields, the environment block, the colour list and the radio groups.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dialog/character_classes.h"
#include "dialog/colour_list.h"
#include "dialog/environment_edit.h"
#include "dialog/font_choice.h"
#include "dialog/radio_choices.h"
#include "dialog/setting_text.h"
#include "settings/environment_list.h"
#include "settings/settings_fixtures.h"

namespace zelbar {
namespace {

using testing::test_defaults;

// The sign of the height chooses the unit: 10 reads as 10-point, -14 as 14-pixel, and 0 as the
// default height. Any bold value other than 0 counts, as the 5 shows, and an empty face name is
// left empty in the text.
TEST(FontDescription, NamesFaceBoldAndHeight) {
  struct Case {
    const char* face;
    int bold;
    int height;
    const char* text;
  };
  const Case cases[] = {
      {"FixedSys", 0, 10, "Font: FixedSys, 10-point"},
      {"Courier New", 1, -14, "Font: Courier New, bold, 14-pixel"},
      {"Terminal", 5, 0, "Font: Terminal, bold, default height"},
      {"", 0, -1, "Font: , 1-pixel"},
  };
  for (const Case& c : cases) {
    SessionConfig config = test_defaults();
    config.Font = c.face;
    config.FontIsBold = c.bold;
    config.FontHeight = c.height;
    EXPECT_EQ(font_description(config), c.text) << c.text;
  }
  EXPECT_EQ(font_description(test_defaults()), "Font: FixedSys, 10-point");
}

TEST(FontChooser, StartsFromTheSettings) {
  SessionConfig config = test_defaults();
  // The chooser's face name holds 31 characters, so 40 are cut to 31. The setting itself has a
  // larger limit: the test of an accepted choice below keeps 63.
  config.Font = std::string(40, 'f');
  config.FontIsBold = 1;
  config.FontHeight = -12;
  config.FontCharSet = 204;
  FontRequest request = font_request(config);
  EXPECT_EQ(request.face, std::string(31, 'f'));
  EXPECT_EQ(request.weight, 700);
  EXPECT_EQ(request.height, -12);
  EXPECT_EQ(request.char_set, 204);
  config.FontIsBold = 0;
  // Without bold the request carries weight 0, not the normal weight of 400.
  EXPECT_EQ(font_request(config).weight, 0);
}

TEST(FontChooser, AcceptedChoiceSetsTheFourSettings) {
  struct Case {
    int weight;
    int bold;
  };
  // Bold means exactly the bold weight, not anything heavier or lighter.
  for (Case c : {Case{700, 1}, Case{400, 0}, Case{600, 0}, Case{900, 0}}) {
    SessionConfig config = test_defaults();
    // The choice is given as face, height, weight and character set. A face of 80 characters is
    // cut to 63, and the height keeps its sign. The weights 600 and 900 must both store 0, so a
    // test for "at least 700" would fail here.
    apply_font_choice({std::string(80, 'x'), -16, c.weight, 238}, config);
    EXPECT_EQ(config.Font, std::string(63, 'x'));
    EXPECT_EQ(config.FontIsBold, c.bold) << c.weight;
    EXPECT_EQ(config.FontHeight, -16);
    EXPECT_EQ(config.FontCharSet, 238);
  }
}

TEST(CharacterClassLine, CodeHexCharacterAndClass) {
  struct Case {
    int code;
    int cls;
    std::string line;
  };
  // The four parts are separated by tabs, and the code appears in decimal and as two upper-case
  // hex digits. Codes 0 and 127 have no visible character, so a space takes their place and the
  // line keeps its four columns. Code 255 goes in as the raw byte 0xFF, which is not valid UTF-8
  // by itself.
  const Case cases[] = {
      {95, 2, "95\t(0x5F)\t_\t2"},
      {0, 0, "0\t(0x00)\t \t0"},
      {32, 0, "32\t(0x20)\t \t0"},
      {33, 1, "33\t(0x21)\t!\t1"},
      {127, 1, "127\t(0x7F)\t \t1"},
      {255, 65535, "255\t(0xFF)\t\xFF\t65535"},
  };
  for (const Case& c : cases) EXPECT_EQ(character_class_line(c.code, c.cls), c.line) << c.code;
}

// Nothing is returned for a text that isn't a number as a whole, which lets a caller tell it from
// a real 0. Spaces around the digits are accepted, spaces between them are not, and both signs are
// refused. 2147483647 is the largest value of a 32-bit int; one more must give nothing instead of
// wrapping round.
TEST(NumberFields, UnsignedDecimalOrNothing) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  const Case cases[] = {
      {"24", 24},           {" 80 ", 80},   {"0", 0},          {"007", 7},
      {"2147483647", 2147483647},           {"2147483648", std::nullopt},
      {"", std::nullopt},   {"  ", std::nullopt},              {"2a", std::nullopt},
      {"abc", std::nullopt}, {"-5", std::nullopt},             {"+5", std::nullopt},
      {"1 2", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(read_unsigned_field(c.text), c.value) << '"' << c.text << '"';
}

// 65536 must be refused, not narrowed: cut to sixteen bits it would become 0, which is a valid
// class.
TEST(NumberFields, ClassFieldHoldsSixteenBits) {
  EXPECT_EQ(read_character_class("2"), std::uint16_t{2});
  EXPECT_EQ(read_character_class("65535"), std::uint16_t{65535});
  EXPECT_EQ(read_character_class("65536"), std::nullopt);
  EXPECT_EQ(read_character_class("two"), std::nullopt);
  EXPECT_EQ(read_character_class(""), std::nullopt);
}

// One place of the capacity is not available to text. With 4 places "abcdef" keeps three
// characters, "abc" just fits, and with 1 place nothing is left.
TEST(SettingText, CutToTheSettingsCapacity) {
  EXPECT_EQ(cut_to_setting("abcdef", 4), "abc");
  EXPECT_EQ(cut_to_setting("abc", 4), "abc");
  EXPECT_EQ(cut_to_setting("abc", 1), "");
}

// An entry costs its length plus one byte. "A", the tab and 1019 characters make 1021, which takes
// the empty block from 1 to 1023. With "X", tab, "1" already stored the block starts at 5, so 1015
// characters again end at 1023 and one more reaches 1024, which is too big.
TEST(EnvironmentAdd, RefusalsAndTheBlockLimit) {
  struct Case {
    std::vector<std::string> before;
    std::string name;
    std::string value;
    EnvironmentAdd result;
  };
  // With nothing stored the block holds 1 byte; an entry of n bytes makes it n + 2.
  const Case cases[] = {
      {{}, "", "x", EnvironmentAdd::kEmptyName},
      {{}, "LANG", "", EnvironmentAdd::kEmptyValue},
      {{}, "A", std::string(1019, 'v'), EnvironmentAdd::kAdded},   // block of 1023
      {{}, "A", std::string(1020, 'v'), EnvironmentAdd::kTooBig},  // block of exactly 1024
      {{"X\t1"}, "A", std::string(1015, 'v'), EnvironmentAdd::kAdded},
      {{"X\t1"}, "A", std::string(1016, 'v'), EnvironmentAdd::kTooBig},
      {{}, std::string(2000, 'n'), "v", EnvironmentAdd::kTooBig},
  };
  for (const Case& c : cases) {
    std::vector<std::string> entries = c.before;
    EXPECT_EQ(add_environment_entry(entries, c.name, c.value), c.result) << c.value.size();
    if (c.result == EnvironmentAdd::kAdded) {
      ASSERT_EQ(entries.size(), c.before.size() + 1);
      EXPECT_EQ(entries.back(), c.name + "\t" + c.value);
      EXPECT_LT(environment_block_size(entries), kEnvironmentSize);
    } else {
      // A refused entry must leave the list exactly as it was, so the size has to be known before
      // anything is appended for good.
      EXPECT_EQ(entries, c.before);
    }
  }
}

TEST(EnvironmentRemove, LaterEntriesMoveUp) {
  std::vector<std::string> entries{"A\t1", "B\t2", "C\t3"};
  // The refused calls come first, while there are three entries: 3 is then just past the end. The
  // comparison at the end would also show it if one of them had removed something.
  EXPECT_FALSE(remove_environment_entry(entries, -1));
  EXPECT_FALSE(remove_environment_entry(entries, 3));
  EXPECT_TRUE(remove_environment_entry(entries, 1));
  EXPECT_EQ(entries, (std::vector<std::string>{"A\t1", "C\t3"}));
}

TEST(ColourList, EntriesAndTheSettingsTheyEdit) {
  EXPECT_EQ(colour_list_size(true), 22);
  EXPECT_EQ(colour_list_size(false), 12);
  // The short list leaves out ten of the 22 settings, so an entry's position isn't its setting
  // number: entry 4 edits setting 6. The table is checked in both directions, because the two
  // functions must stay inverse to each other.
  const int plain[] = {0, 2, 4, 5, 6, 8, 10, 12, 14, 16, 18, 20};
  for (int entry = 0; entry < 12; ++entry) {
    EXPECT_EQ(colour_setting_for_entry(entry, false), plain[entry]) << entry;
    EXPECT_EQ(colour_entry_for_setting(plain[entry], false), entry);
  }
  EXPECT_EQ(kColourNames[colour_setting_for_entry(4, false)], "ANSI Black");
  // These settings have no line in the short list, and -1 says so. With the full list, positions
  // and setting numbers are the same.
  for (int setting : {1, 3, 7, 21}) EXPECT_EQ(colour_entry_for_setting(setting, false), -1) << setting;
  for (int entry = 0; entry < 22; ++entry) EXPECT_EQ(colour_setting_for_entry(entry, true), entry);
}

TEST(RadioChoices, TelnetMovesPortTwentyTwoOnly) {
  struct Case {
    int protocol;
    int port_before;
    int port_after;
  };
  for (Case c : {Case{kProtocolTelnet, 22, 23}, Case{kProtocolRaw, 22, 22},
                 Case{kProtocolTelnet, 4242, 4242}, Case{kProtocolTelnet, 23, 23}}) {
    SessionConfig config = test_defaults();
    config.PortNumber = c.port_before;
    // The return value tells whether the port was changed, so it is false for Telnet with 23,
    // where the port is already right, and for 4242, which is left alone. Raw keeps 22, since only
    // a change to Telnet replaces it.
    EXPECT_EQ(choose_protocol(c.protocol, config), c.port_before != c.port_after);
    EXPECT_EQ(config.Protocol, c.protocol);
    EXPECT_EQ(config.PortNumber, c.port_after);
  }
}

TEST(RadioChoices, ButtonShownForStoredValues) {
  struct Case {
    const char* what;
    void (*set)(SessionConfig&);
    int (*choice)(const SessionConfig&);
    int button;
  };
  // The order of the checks decides when several flags are set: the character set comes first,
  // then Xlat88592, then Xlat88592CP852, then KoiWinXlat. The spelling "utf8" must be recognised
  // as well as the "UTF-8" that a click stores. Line drawing falls to button 3 for 7 and for -1,
  // function keys fall to button 0 for 9.
  const Case cases[] = {
      {"keypad normal", [](SessionConfig&) {}, keypad_choice, 0},
      {"keypad application", [](SessionConfig& c) { c.ApplicationKeypad = 1; }, keypad_choice, 1},
      {"NetHack before application",
       [](SessionConfig& c) { c.ApplicationKeypad = 1; c.NetHackKeypad = 1; }, keypad_choice, 2},
      {"no translation", [](SessionConfig&) {}, translation_choice, 0},
      {"KOI8", [](SessionConfig& c) { c.KoiWinXlat = 1; }, translation_choice, 1},
      {"88592Xlat first",
       [](SessionConfig& c) { c.KoiWinXlat = c.Xlat88592 = c.Xlat88592CP852 = 1; }, translation_choice, 2},
      {"88592-CP852 before KOI8",
       [](SessionConfig& c) { c.KoiWinXlat = c.Xlat88592CP852 = 1; }, translation_choice, 3},
      {"UTF-8 before any translation",
       [](SessionConfig& c) { c.Xlat88592 = 1, c.CharacterSet = "utf8"; }, translation_choice, 4},
      {"line drawing 2", [](SessionConfig& c) { c.FontVTMode = 2; }, line_drawing_choice, 2},
      {"line drawing 7", [](SessionConfig& c) { c.FontVTMode = 7; }, line_drawing_choice, 3},
      {"line drawing -1", [](SessionConfig& c) { c.FontVTMode = -1; }, line_drawing_choice, 3},
      {"function keys 3", [](SessionConfig& c) { c.LinuxFunctionKeys = 3; }, function_keys_choice, 3},
      {"function keys 9", [](SessionConfig& c) { c.LinuxFunctionKeys = 9; }, function_keys_choice, 0},
  };
  for (const Case& c : cases) {
    SessionConfig config = test_defaults();
    c.set(config);
    EXPECT_EQ(c.choice(config), c.button) << c.what;
  }
  // The second argument is the number of buttons, so with 2 only the values 0 and 1 have one; the
  // others give -1, for no button.
  EXPECT_EQ(plain_choice(2, 2), -1);
  EXPECT_EQ(plain_choice(-1, 2), -1);
  EXPECT_EQ(plain_choice(1, 2), 1);
}

TEST(RadioChoices, ClickSetsEveryFlagOfTheGroup) {
  SessionConfig config = test_defaults();
  // Both flags start set, a state that no single click leaves behind, so the first choice has to
  // clear one as well as keep the other.
  config.ApplicationKeypad = config.NetHackKeypad = 1;
  apply_keypad_choice(1, config);
  EXPECT_EQ(std::pair(config.ApplicationKeypad, config.NetHackKeypad), std::pair(1, 0));
  apply_keypad_choice(2, config);
  EXPECT_EQ(std::pair(config.ApplicationKeypad, config.NetHackKeypad), std::pair(0, 1));
  apply_keypad_choice(0, config);
  EXPECT_EQ(std::pair(config.ApplicationKeypad, config.NetHackKeypad), std::pair(0, 0));

  config.KoiWinXlat = config.Xlat88592 = config.Xlat88592CP852 = 1;
  apply_translation_choice(3, config);
  EXPECT_EQ(std::tuple(config.KoiWinXlat, config.Xlat88592, config.Xlat88592CP852), std::tuple(0, 0, 1));
  // Choice 4 sets no flag at all: it clears the three and names the character set instead.
  apply_translation_choice(4, config);
  EXPECT_EQ(std::tuple(config.KoiWinXlat, config.Xlat88592, config.Xlat88592CP852, config.CharacterSet),
            std::tuple(0, 0, 0, std::string("UTF-8")));
  // This has to follow choice 4. The character set is "UTF-8" at this point, so "Latin-1" can only
  // come from this call; without that reset, UTF-8 would still win over the choice of no
  // translation.
  apply_translation_choice(0, config);
  EXPECT_EQ(std::tuple(config.KoiWinXlat, config.Xlat88592, config.Xlat88592CP852, config.CharacterSet),
            std::tuple(0, 0, 0, std::string("Latin-1")));
}

}  // namespace
}  // namespace zelbar
