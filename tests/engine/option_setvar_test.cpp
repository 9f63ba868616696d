// "#option" and "#setvar".
#include <gtest/gtest.h>

#include <string>

#include "support/client_fixture.h"

namespace zelbar::testing {
namespace {

class OptionCommand : public ClientFixture {};

// The signs are the settings a fresh engine starts with, so a changed default or a new option must
// be entered here too.
TEST_F(OptionCommand, ListsAllOptionsOnTwoLines) {
  type("#option");
  EXPECT_EQ(screen(),
            "#option -exit -history -words -compact -debug +echo +info +keyecho -speedwalk\r\n"
            "#option +wrap -autoprint -reprint -sendsize +autoclear -stripmatch\r\n");
}

// The cases share one engine and depend on their order. The first "#option ec" switches echo off
// in silence because info is off; the second switches it on again and says so. A short name takes
// the first match in the listed order, so "e" means exit and not echo.
TEST_F(OptionCommand, SetsClearsTogglesAndReports) {
  struct Case {
    const char* line;
    const char* screen;
  } cases[] = {
      {"#option +echo -info", ""},
      {"#option -info", ""},
      {"#option info", "#option info is now on.\r\n"},
      {"#option info", "#option info is now off.\r\n"},
      {"#option ec", ""},  // info is off: a toggle of another option says nothing
      {"#option +info", "#option info is now on.\r\n"},
      {"#option ec", "#option echo is now on.\r\n"},
      {"#option e", "#option exit is now on.\r\n"},
      {"#option no", ""},
      {"#option =speed", "#option  -speedwalk"},  // offered in the input line
      {"#option xyz +echo",
       "#syntax: #option [[+|-|=]<name>]\t\twhere <name> is one of:\r\n"
       "exit history words compact debug echo info\r\n"
       "keyecho speedwalk wrap autoprint reprint sendsize autoclear\r\n"},
  };
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(screen(), c.screen) << c.line;
  }
  EXPECT_TRUE(engine().option(kOptionExit));
  EXPECT_TRUE(engine().option(kOptionEcho));
}

// The hooks must be in place before the command runs. The offered text carries the current sign,
// here the minus of an option that is off.
TEST_F(OptionCommand, TheShowFormOffersTheSettingForEditing) {
  auto& hooks = record_input_hooks();
  type("#option =speed");
  ASSERT_EQ(hooks.offered.size(), 1u);
  EXPECT_EQ(hooks.offered[0], "#option  -speedwalk");
}

class SetvarCommand : public ClientFixture {};

// Numbers follow the C prefixes: 0x20 is 32 and 010 is octal, so 8. The negative value leaves that
// 8 in force, which the check after the loop confirms.
TEST_F(SetvarCommand, SetsAndReportsLimits) {
  struct Case {
    const char* line;
    const char* screen;
  } cases[] = {
      {"#setvar l=30", "\r\n#setvar: lines=30\r\n"},
      {"#setvar lines=0x20", "\r\n#setvar: lines=32\r\n"},
      {"#setvar lines=010", "\r\n#setvar: lines=8\r\n"},
      {"#setvar lines=-3", "\r\n#setvar: lines=8\r\n"},
      {"#setvar mem=50", "\r\n#setvar: mem=0 (unlimited)\r\n"},
      {"#setvar mem=99", "\r\n#setvar: mem=99\r\n"},
      {"#setvar mem=0", "\r\n#setvar: mem=0 (unlimited)\r\n"},
      {"#setvar timer=100", "\r\n"},
      {"#setvar lines=", "\r\n#setvar lines=8"},  // offered in the input line
  };
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(screen(), c.screen) << c.line;
  }
  EXPECT_EQ(engine().lines(), 8);
}

// The timer runs on with the clock: set to 100 and read 5 later, it shows 105. An unknown name
// gives the same list as no name.
TEST_F(SetvarCommand, ListsAllFourWithTheTimerFromItsBase) {
  type("#setvar timer=100");
  platform.now += 5;
  screen();
  type("#setvar");
  EXPECT_EQ(screen(), "\r\n#setvar buffer=0\r\n#setvar lines=24\r\n#setvar mem=0\r\n#setvar timer=105\r\n");
  type("#setvar nosuch");
  EXPECT_EQ(screen(), "\r\n#setvar buffer=0\r\n#setvar lines=24\r\n#setvar mem=0\r\n#setvar timer=105\r\n");
}

TEST_F(SetvarCommand, InfoOffSilencesTheConfirmation) {
  type("#option -info");
  type("#setvar lines=40");
  // The empty line still comes with info off; just the confirmation is missing.
  EXPECT_EQ(screen(), "\r\n");
  EXPECT_EQ(engine().lines(), 40);
}

// The text is one character over the limit. The failure is reported twice, by the result of
// assign() and by the error code kept in the engine.
TEST_F(SetvarCommand, MemLimitStopsLongStrings) {
  type("#setvar mem=100");
  DynString s(engine().strings());
  EXPECT_FALSE(s.assign(std::string(101, 'x')));
  EXPECT_EQ(engine().error(), 16);
}

}  // namespace
}  // namespace zelbar::testing
