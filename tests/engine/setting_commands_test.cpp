// The setting commands: "#separator", "#delim", "#quote", "#init", "#nice",
// "#time", "#cpu", "#host", "#identify", "#request", "#beep" and "#reset".
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <string>

#include "defs/actions.h"
#include "defs/aliases.h"
#include "defs/markers.h"
#include "defs/variables.h"
#include "input/user_input.h"
#include "engine/control_state.h"
#include "engine/engine.h"
#include "support/client_fixture.h"

namespace zelbar::testing {
namespace {

// Types command lines into a client and compares three things: the text on the screen, the bytes
// sent to the server and the state the engine keeps. Reading screen() or sent() empties it, so an
// expectation covers only what came since the last read, and output left unread turns up in the
// next one. Settings last from line to line within a test, so most tables are sequences whose rows
// build on the rows before. "#option -info" silences the reports, and the tests then look at the
// engine itself.
class SettingCommands : public ClientFixture {};

// A refused character leaves the separator in force alone: after "x" it is still '|'. Once ';' is
// set, "n;e|w" splits into "n" and "e|w", the old separator being plain text by then.
TEST_F(SettingCommands, SeparatorAcceptsOnlyItsThreeCharacters) {
  type("#separator");
  EXPECT_EQ(screen(), "#command separator=|\r\n");
  type("#separator x");
  EXPECT_EQ(screen(), "#error: command separator must be one of: | ; ~\r\n");
  EXPECT_EQ(engine().separator(), '|');
  type("#separator ;");
  EXPECT_EQ(screen(), "");
  type("n;e|w");
  EXPECT_EQ(sent(), "n\ne|w\n");
  type("#separator ~");
  type("n~e");
  EXPECT_EQ(sent(), "n\ne\n");
  // The byte right after the command word counts: no spaces are skipped.
  type("#separator  ;");
  EXPECT_EQ(screen(), "#error: command separator must be one of: | ; ~\r\n");
  EXPECT_EQ(engine().separator(), '~');
}

// Each bare "#delim" reports what the row before it left, so the rows can't be reordered. An
// unknown name prints the usage and changes nothing, which is why the last row still shows "Ax".
TEST_F(SettingCommands, DelimSelectsAndShowsTheWordDelimiters) {
  struct Case {
    const char* line;
    const char* screen;
  } cases[] = {
      {"#delim", "#delim: `normal' ( |)\r\n"},
      {"#delim p", ""},
      {"#delim", "#delim: `program' ( <>!=(),|\"'{}[]+-/*%)\r\n"},
      {"#delim custom ,.", ""},
      {"#delim", "#delim: `custom' ( ,.)\r\n"},
      {"#delim no", ""},
      {"#delim", "#delim: `normal' ( |)\r\n"},
      {"#delim c", ""},  // no characters: the space alone
      {"#delim", "#delim: `custom' ( )\r\n"},
      {"#delim custom a b", ""},  // a space among them: none is added
      {"#delim", "#delim: `custom' (a b)\r\n"},
      {"#delim custom \\101x", ""},  // unescaped: \101 is "A"
      {"#delim", "#delim: `custom' ( Ax)\r\n"},
      {"#delim other", "#delim [normal|program|{custom <chars>}\r\n"},
      {"#delim", "#delim: `custom' ( Ax)\r\n"},
  };
  // The inner parentheses make a comma expression: the line is typed first, then its screen text
  // becomes the value compared. Without them the macro would be given three arguments.
  for (const Case& c : cases) EXPECT_EQ((type(c.line), screen()), c.screen) << c.line;
}

// The bare command flips the mode, while "on" and "off" set it and may be repeated. A word that is
// neither reports the mode without flipping it.
TEST_F(SettingCommands, QuoteTogglesAndReports) {
  struct Case {
    const char* line;
    const char* screen;
    bool verbatim;
  } cases[] = {
      {"#quote", "#verbatim mode.\r\n", true},  {"#quote", "#normal mode.\r\n", false},
      {"#quote on", "#verbatim mode.\r\n", true}, {"#quote on", "#verbatim mode.\r\n", true},
      {"#quote maybe", "#verbatim mode.\r\n", true}, {"#quote off", "#normal mode.\r\n", false},
  };
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(screen(), c.screen) << c.line;
    EXPECT_EQ(engine().control().verbatim, c.verbatim) << c.line;
  }
  // The table ends in normal mode, so this bare "#quote" turns verbatim on. With no report to
  // read, only the control state shows it.
  type("#option -info");
  type("#quote");
  EXPECT_EQ(screen(), "");
  EXPECT_TRUE(engine().control().verbatim);
}

TEST_F(SettingCommands, VerbatimTypedLinesGoToTheServerAsTyped) {
  type("#quote on");
  // Drops the "#verbatim mode." report, so that the empty screen expected after the loop speaks
  // for the typed lines alone.
  screen();
  const char* lines[] = {"say a|b", "  look  ", "say \\a\\\\b `c", "{n|e}", "", "nsew"};
  for (const char* line : lines) {
    type(line);
    EXPECT_EQ(sent(), std::string(line) + "\n") << line;
  }
  EXPECT_EQ(screen(), "");  // not echoed, as typed lines are not
  // Commands still run, separators and all.
  type("#quote off|say a|b");
  EXPECT_EQ(screen(), "#normal mode.\r\n");
  EXPECT_EQ(sent(), "say a\nb\n");
}

// Upper case picks the bright colour: "red" gives code 31 and "RED" gives 91. With highlighting
// off both sequences are empty, so not even a reset is written around the input.
TEST_F(SettingCommands, HiliteSetsTheInputHighlighting) {
  struct Case {
    const char* line;
    const char* screen;
    const char* on;
    const char* off;
  } cases[] = {
      {"#hilite red on blue", "#input highlighting is now \x1b[31;44mon\x1b[0m.\r\n", "\x1b[31;44m", "\x1b[0m"},
      {"#hilite", "#input highlighting is now off.\r\n", "", ""},
      {"#hilite   RED", "#input highlighting is now \x1b[91mon\x1b[0m.\r\n", "\x1b[91m", "\x1b[0m"},
  };
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(screen(), c.screen) << c.line;
    EXPECT_EQ(input().highlight_on(), c.on) << c.line;
    EXPECT_EQ(input().highlight_off(), c.off) << c.line;
  }
  type("#hilite purple");
  std::string out = screen();
  // The first 44 characters are the error line with its line end (26) and the heading "#attribute
  // syntax:" (18). The help after them is left unchecked.
  EXPECT_EQ(out.substr(0, 44), "#attribute syntax error.\r\n#attribute syntax:");
  EXPECT_EQ(input().highlight_on(), "\x1b[91m");  // unchanged
  // Without info the error is still shown but the syntax help is not. The failed command doesn't
  // stop the line either: "#hilite blue" runs after it.
  type("#option -info|#hilite purple|#hilite blue");
  EXPECT_EQ(screen(), "#attribute syntax error.\r\n");
  EXPECT_EQ(input().highlight_on(), "\x1b[34m");
}

TEST_F(SettingCommands, VerbatimKeyboardLinesGoToTheServerAsTyped) {
  type("#quote on");
  input().select_local_discipline();
  const char* lines[] = {"\\\\|x", "a\\", "say \\101|{n}"};
  for (const char* line : lines) {
    // The bytes go in one at a time, as from a keyboard, so a backslash arrives before the byte it
    // might escape. The "\r" that follows ends the line.
    for (const char* p = line; *p; ++p) input().discipline_input(std::string_view(p, 1));
    input().discipline_input("\r");
    EXPECT_EQ(sent(), std::string(line) + "\n") << line;
  }
}

TEST_F(SettingCommands, InitSetsClearsAndOffersItsShowForm) {
  type("#init =look|score");  // the separator ends the instruction first
  EXPECT_EQ(screen(), "#init: look\r\n");
  EXPECT_EQ(sent(), "score\n");
  EXPECT_EQ(engine().init_command(), "look");
  // Braces keep the separator inside the command. The space after "=" is stored too, hence two
  // spaces in the report and one in the offered "#init = {look|score}".
  type("#init = {look|score}");
  EXPECT_EQ(screen(), "#init:  {look|score}\r\n");
  // The bare form offers its text for editing on the input line instead of printing it, so the
  // recording has to be in place before it is typed.
  record_input_hooks();
  type("#init");
  ASSERT_EQ(input_hooks.offered.size(), 1u);
  EXPECT_EQ(input_hooks.offered[0], "#init = {look|score}");
  EXPECT_EQ(screen(), "");
  type("#init =");
  EXPECT_EQ(screen(), "#init cleared.\r\n");
  EXPECT_EQ(engine().init_command(), "");
  type("#option -info");
  type("#init =x");
  EXPECT_EQ(screen(), "");
  EXPECT_EQ(engine().init_command(), "x");
  // A command of 5000 characters is shortened to 4095, not refused.
  std::string long_command = "#init =" + std::string(5000, 'a');
  type(long_command);
  EXPECT_EQ(engine().init_command().size(), 4095u);
}

TEST_F(SettingCommands, NiceShowsSetsAndAppliesToOneCommand) {
  type("#nice");
  EXPECT_EQ(screen(), "#nice: 0\r\n");
  type("#nice 2");
  EXPECT_EQ(engine().nice_value(), 2);
  type("#nice 7 #nice");  // the command sees the new value; it lasts for that command
  EXPECT_EQ(screen(), "#nice: 7\r\n");
  EXPECT_EQ(engine().nice_value(), 2);
  // Too large for an int, the number is held at the greatest one, 2147483647, and doesn't wrap
  // round.
  type("#nice 99999999999");
  EXPECT_EQ(engine().nice_value(), 2147483647);
  type("#nice 3");
  type("xlook");  // neither a number nor "(": its first byte is skipped
  type("#nice xlook");
  EXPECT_EQ(sent(), "xlook\nlook\n");
  EXPECT_EQ(engine().nice_value(), 3);
}

// At 0 new actions go to the end, giving "abc". Position 2 puts d second, "adbc", for that one
// command, so e goes to the end again: "adbce".
TEST_F(SettingCommands, NicePlacesNewActionsAndMarkers) {
  type("#option -info");
  type("#action >a one=x|#action >b two=x|#action >c three=x");
  type("#nice 2 #action >d four=x");
  type("#action >e five=x");
  std::string labels;
  for (const ActionNode* n = engine().actions().actions().first(); n; n = n->next.get()) labels += n->label;
  EXPECT_EQ(labels, "adbce");
  type("#nice 1");
  // Position 1 stays in force for both markers, so elf, defined last, stands before orc.
  type("#mark orc=red|#mark elf=blue");
  EXPECT_EQ(engine().markers().first()->pattern(), "elf");
}

TEST_F(SettingCommands, ResetEmptiesTheNamedLists) {
  type("#option -info");
  // Gives each list something to lose, so that an empty list afterwards is the work of the reset.
  auto define_all = [&] {
    type("#alias x=y|#action >a one=x|#prompt >p ^HP=x|#mark orc=red|#var @hp=5|#in l (5) x");
    type("#gmcpaction >hp Char.Vitals=x");
  };
  define_all();
  type("#reset alias");
  EXPECT_EQ(find_alias_text(engine(), "x"), nullptr);
  EXPECT_FALSE(engine().actions().actions().empty());
  type("#reset action|#reset prompt|#reset mark");
  EXPECT_TRUE(engine().actions().actions().empty());
  EXPECT_TRUE(engine().actions().prompts().empty());
  EXPECT_TRUE(engine().markers().empty());
  EXPECT_NE(engine().variables().find("hp", VariableKind::Number), nullptr);
  type("#reset var");
  EXPECT_EQ(engine().variables().find("hp", VariableKind::Number), nullptr);
  EXPECT_FALSE(engine().actions().gmcp_actions().empty());
  // Fills the lists emptied one by one again, so that "#reset all" is tried on every kind at once,
  // the delayed label "l" included.
  define_all();
  type("#reset all");
  EXPECT_EQ(find_alias_text(engine(), "x"), nullptr);
  EXPECT_TRUE(engine().actions().actions().empty());
  EXPECT_TRUE(engine().actions().prompts().empty());
  EXPECT_TRUE(engine().markers().empty());
  EXPECT_EQ(engine().variables().find("hp", VariableKind::Number), nullptr);
  EXPECT_EQ(engine().delayed_labels().find("l"), nullptr);
  EXPECT_TRUE(engine().actions().gmcp_actions().empty());
  EXPECT_EQ(screen(), "");
}

class ClockCommands : public ClientFixture {
 protected:
  // Fixes the zone before each test so the expected local time doesn't depend on the machine. The
  // 1 replaces a TZ already set, and tzset() makes the C library read it again.
  void SetUp() override {
    setenv("TZ", "UTC0", 1);
    tzset();
  }
};

TEST_F(ClockCommands, TimePrintsTheLocalTime) {
  platform.now = 1000000000;  // Sunday 9 September 2001, 01:46:40 UTC
  type("#time");
  EXPECT_EQ(screen(), "#current time is Sun,  09 Sep 2001  01:46:40\r\n");
}

// The share is processor time over elapsed time: 0.5 of 10 seconds is 5.00%. No elapsed time
// counts as 100%, and 3 seconds in 2, which would be 150%, is held at 100%.
TEST_F(ClockCommands, CpuComparesProcessorTimeWithTheTimeSinceStart) {
  struct Case {
    double cpu;
    std::int64_t elapsed;
    const char* screen;
  } cases[] = {
      {0.5, 10, "#CPU time used: 0.500 sec. (5.00%)\r\n"},
      {1.25, 0, "#CPU time used: 1.250 sec. (100.00%)\r\n"},
      {3.0, 2, "#CPU time used: 3.000 sec. (100.00%)\r\n"},
  };
  std::int64_t start = platform.now;
  double start_cpu = platform.cpu;
  for (const Case& c : cases) {
    // Both clocks are set from the starting values and not from the previous row, so the rows
    // don't add up.
    platform.cpu = start_cpu + c.cpu;
    platform.now = start + c.elapsed;
    type("#cpu");
    EXPECT_EQ(screen(), c.screen) << c.cpu;
  }
}

TEST_F(SettingCommands, FixedMessagesAndBytes) {
  struct Case {
    const char* line;
    const char* screen;
    const char* sent;
  } cases[] = {
      {"#host", "#Command not allowed in this version\r\n", ""},
      {"#host mume.org 4242", "#Command not allowed in this version\r\n", ""},
      {"#request all", "#local edit request done!\r\n", "~$#EI\n"},
      {"#beep", "\a", ""},
      {"#reset", "#reset: must specify one of:\r\n alias, action, bind, in (or at), mark, prompt, var, all.\r\n", ""},
      {"#reset foo", "", ""},
  };
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(screen(), c.screen) << c.line;
    EXPECT_EQ(sent(), c.sent) << c.line;
  }
}

// The first word is the start action and all the rest the end action, so "a b c" gives "a" and "b
// c". A word left out clears its action: "open" alone drops the earlier "close".
TEST_F(SettingCommands, IdentifySetsTheEditingActionsAndRequests) {
  struct Case {
    const char* line;
    const char* start;
    const char* end;
  } cases[] = {
      {"#identify open close", "open", "close"},
      {"#identify open", "open", ""},
      {"#identify a b c", "a", "b c"},
      {"#identify", "", ""},
  };
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(edit_sessions().start_action(), c.start) << c.line;
    EXPECT_EQ(edit_sessions().end_action(), c.end) << c.line;
    EXPECT_EQ(screen(), "#local edit request done!\r\n");
    EXPECT_EQ(sent(), "~$#EI\n");
  }
}

}  // namespace
}  // namespace zelbar::testing
