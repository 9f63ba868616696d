#include "engine/server_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/aliases.h"
#include "defs/engine_error.h"
#include "engine/engine.h"
#include "input/user_input.h"
#include "support/client_fixture.h"

namespace zelbar {
namespace {

class ServerTextTest : public testing::ClientFixture {
 protected:
  ServerTextTest() {
    // The prompt rules as they apply once an unfinished line is taken as it
    // is; how long it waits before that is the held-lines tests' subject.
    client->config().LineHoldMs = 0;
    type("#option -echo");
    type("#option -info");
    screen();
  }
  // Keystrokes through the input line, as the user types them.
  void keys(std::string_view bytes) {
    input().select_local_discipline();
    input().discipline_input(bytes);
  }
  std::string prompt() { return std::string(prompt_variable(engine()).view()); }
  std::string last_line() { return std::string(last_line_variable(engine()).view()); }
};

TEST_F(ServerTextTest, LinesAreShownAndTheUnfinishedLastLineBecomesThePrompt) {
  receive("You see a rabbit.\nHP:45>");
  EXPECT_EQ(screen(), "You see a rabbit.\r\nHP:45>");
  EXPECT_EQ(last_line(), "You see a rabbit.");
  EXPECT_EQ(prompt(), "HP:45>");
  EXPECT_EQ(engine().prompt_status(), 0);
}

// Calls the processing step directly, without the display step that follows in receive(). Status 1
// means a prompt is stored but not yet shown; show_prompt() prints it and sets 0, so a second call
// prints nothing.
TEST_F(ServerTextTest, ThePromptIsStoredDuringProcessingAndShownByShowPrompt) {
  char block[] = "rabbit\nHP:46>";
  // The length leaves out the terminating zero: 7 bytes for "rabbit\n" and 6 for "HP:46>".
  process_server_text(engine(), block, 13);
  EXPECT_EQ(screen(), "rabbit\r\n");
  EXPECT_EQ(std::string(block), "rabbit\nHP:46>");
  EXPECT_EQ(prompt(), "HP:46>");
  EXPECT_EQ(engine().prompt_status(), 1);
  show_prompt(engine());
  EXPECT_EQ(screen(), "HP:46>");
  EXPECT_EQ(engine().prompt_status(), 0);
  show_prompt(engine());
  EXPECT_EQ(screen(), "");
}

// At width 10, ten characters without a line end count as a full line and nine as a prompt.
// Thirteen are still one line; nothing is split at the width.
TEST_F(ServerTextTest, UnfinishedLineAsWideAsTheTerminalIsALine) {
  engine().set_terminal_width(10);
  receive("0123456789");
  EXPECT_EQ(screen(), "0123456789\r\n");
  EXPECT_EQ(last_line(), "0123456789");
  EXPECT_EQ(prompt(), "");
  receive("0123456789abc");
  EXPECT_EQ(screen(), "0123456789abc\r\n");
  receive("012345678");
  EXPECT_EQ(screen(), "012345678");
  EXPECT_EQ(prompt(), "012345678");
}

// The text is 20 bytes long, but 11 of them belong to escape sequences. The 9 visible characters
// stay below the width of 10, so it is a prompt.
TEST_F(ServerTextTest, EscapeSequencesTakeNoWidth) {
  engine().set_terminal_width(10);
  receive("\033[1;31m012345678\033[0m");
  EXPECT_EQ(prompt(), "\033[1;31m012345678\033[0m");
  // A line of escape sequences alone is a prompt candidate that shows nothing.
  receive("text\n\033[0m");
  EXPECT_EQ(screen(), "\033[1;31m012345678\033[0mtext\r\n\033[0m");
  EXPECT_EQ(prompt(), "\033[0m");
}

// The pattern ^x$ could not match if the "\r" were still at the end of the line. A "\r" in the
// middle is ordinary text and stays, on the screen and in the last line.
TEST_F(ServerTextTest, TheCarriageReturnOfALineEndIsNotPartOfTheLine) {
  type("#action >w &1 waves=say $1.");
  type("#action %x ^x$=matched");
  receive("Gandalf waves\r\nx\r\nseen\r\n\r\nback\rhere\r\n");
  EXPECT_EQ(sent(), "say Gandalf.\nmatched\n");
  EXPECT_EQ(screen(), "seen\r\n\r\nback\rhere\r\n");
  EXPECT_EQ(last_line(), "back\rhere");
}

TEST_F(ServerTextTest, EmptyLinesAreShownAndLeaveLastLine) {
  receive("a\n\nb\n");
  EXPECT_EQ(screen(), "a\r\n\r\nb\r\n");
  EXPECT_EQ(last_line(), "b");
  receive("\n\n");
  EXPECT_EQ(screen(), "\r\n\r\n");
  EXPECT_EQ(last_line(), "b");
}

// The action sends its text in both parts; the option changes only whether the triggering line is
// shown.
TEST_F(ServerTextTest, AnActionSwallowsItsLineUnlessAutoprintIsOn) {
  type("#action >r rabbit=hop");
  receive("You see a rabbit.\nnothing\n");
  EXPECT_EQ(screen(), "nothing\r\n");
  EXPECT_EQ(sent(), "hop\n");
  EXPECT_EQ(last_line(), "nothing");
  type("#option +autoprint");
  receive("You see a rabbit.\n");
  EXPECT_EQ(screen(), "You see a rabbit.\r\n");
  EXPECT_EQ(sent(), "hop\n");
}

// Colour codes inside a line: plain matching sees the raw bytes, a "~"
// label or #option +stripmatch the text the player sees.
TEST_F(ServerTextTest, StripMatchSeesTheTextThePlayerSees) {
  struct Case {
    const char* name;
    std::vector<std::string> definitions;
    const char* sent;
  };
  std::vector<std::string> many;
  // Twenty other definitions put the wanted one among many, for the case that goes through the
  // index.
  for (int i = 0; i < 20; ++i) many.push_back("#action >d" + std::to_string(i) + " dragon" + std::to_string(i) + "=x");
  auto with_many = [&](std::string definition) {
    std::vector<std::string> all = many;
    all.push_back(std::move(definition));
    return all;
  };
  const Case cases[] = {
      {"raw bytes by default", {"#action >a pedlar misses=hit"}, ""},
      {"a ~ label matches the plain line", {"#action >~a pedlar misses=hit"}, "hit\n"},
      {"the option for every definition", {"#option +stripmatch", "#action >a pedlar misses=hit"}, "hit\n"},
      {"captures hold the plain text", {"#action >~a The $1 misses=kill $1"}, "kill pedlar\n"},
      {"regular expressions too", {"#action %~a ^The ([a-z]+) misses=kill $1"}, "kill pedlar\n"},
      {"through the literal index", with_many("#action >~a pedlar misses=hit"), "hit\n"},
      {"the raw form still matches raw", {"#action >~a pedlar\x1b[0m misses=hit"}, ""},
  };
  for (const Case& c : cases) {
    // Definitions and the option would otherwise carry over from the case before.
    type("#reset");
    type("#option -stripmatch");
    for (const std::string& definition : c.definitions) type(definition);
    // The colour reset stands between "pedlar" and " misses", so the raw bytes do not contain
    // "pedlar misses" while the visible text does.
    receive("The \x1b[1;31mpedlar\x1b[0m misses you.\n");
    EXPECT_EQ(sent(), c.sent) << c.name;
    screen();
  }
}

// A failed body counts as no match, so its line is shown, after the error message. The error is
// cleared before the next line, and "fox" still triggers its action.
TEST_F(ServerTextTest, AnActionThatFailsLeavesItsLineShownAndTheNextLineRuns) {
  type("#action >bad rabbit=#alias {x=y");
  type("#action >good fox=run");
  receive("rabbit\nfox\n");
  EXPECT_EQ(screen(), "#illegal beginning '{' in alias name: `{x'\r\nrabbit\r\n");
  EXPECT_EQ(sent(), "run\n");
  EXPECT_EQ(engine().error(), kErrorNone);
}

TEST_F(ServerTextTest, AnErrorLeftByATypedLineDoesNotStopTheNextServerLine) {
  type("#action >r rabbit=hop");
  type("#alias {x=y");
  // Makes sure an error really is pending; otherwise the rest would prove nothing.
  ASSERT_NE(engine().error(), kErrorNone);
  screen();
  receive("rabbit\n");
  EXPECT_EQ(sent(), "hop\n");
}

TEST_F(ServerTextTest, LineBreaksInsideABlockSplitAnywhereGiveTheSameScreen) {
  type("#action >r rabbit=hop");
  type("#mark orc=red");
  const std::string block = "An orc is here.\r\nYou see a rabbit.\r\n\r\nHP:45>";
  receive(block);
  const std::string whole = screen();
  const std::string whole_sent = sent();
  // Both ends are included, so at the first and last cut one of the pieces is empty. Other cuts
  // fall between "\r" and "\n" or inside a word that an action or a marker has to find.
  for (std::size_t cut = 0; cut <= block.size(); ++cut) {
    engine().engine_receive(block.data(), static_cast<std::int32_t>(cut));
    engine().engine_receive(block.data() + cut, static_cast<std::int32_t>(block.size() - cut));
    // The pieces are put together before lines are cut, and the flush processes what is still held
    // back.
    engine().flush_received(true);
    EXPECT_EQ(screen(), whole) << cut;
    EXPECT_EQ(sent(), whole_sent) << cut;
  }
}

// A read may end right after the CR of a line end. With lines held until
// they end, the screen (and what logs and a pipe get) holds that line end
// once, wherever the reads fell.
TEST_F(ServerTextTest, AReadEndingAfterTheCrOfALineEndShowsTheLineEndOnce) {
  client->config().LineHoldMs = 100;
  const std::string stream = "An orc is here.\r\n\r\nYou see a rabbit.\r\nHP:45>";
  receive(stream);
  const std::string whole = screen();
  for (std::size_t cut = 1; cut < stream.size(); ++cut) {
    if (stream[cut - 1] != '\r') continue;
    receive(stream.substr(0, cut));
    receive(stream.substr(cut));
    EXPECT_EQ(screen(), whole) << "cut after " << ::testing::PrintToString(stream.substr(0, cut));
  }
}

// Without held lines too, a block may end between the CR and the LF of a
// line end: the screen gets the line end once, as if the block had not been
// cut; a CR that ends the text is shown when the text is released.
TEST_F(ServerTextTest, ALineEndCutBetweenCrAndLfIsOneLineEndWhenNothingIsHeld) {
  client->config().LineHoldMs = 0;
  receive("HP:45> look\r");
  receive("\nYou see a rabbit.\r\n");
  EXPECT_EQ(screen(), "HP:45> look\r\nYou see a rabbit.\r\n");
  receive("back\r");
  engine().end_of_record();
  EXPECT_EQ(screen(), "back\r");
}

TEST_F(ServerTextTest, ThePromptIsShownWithItsMarkers) {
  type("#mark HP=red");
  receive("HP:45>");
  EXPECT_EQ(screen(), "\033[31mHP\033[0m:45>");
  // Colours are added for display only; the variable keeps the text as it was received.
  EXPECT_EQ(prompt(), "HP:45>");
}

TEST_F(ServerTextTest, PromptActionRunsOnThePromptCandidate) {
  type("#prompt >hp ^HP:=#alias p=1");
  receive("HP:45> \nHP:46>");
  // A complete line is not a candidate; the unfinished one is, and stays the prompt.
  EXPECT_EQ(screen(), "HP:45> \r\nHP:46>");
  EXPECT_EQ(*find_alias_text(engine(), "p"), "1");
  EXPECT_EQ(prompt(), "HP:46>");
}

// A local command leaves the prompt valid, so it is printed again below the command's output. A
// line sent to the server uses it up, and the next block, which has no prompt, leaves none to
// show.
TEST_F(ServerTextTest, PromptIsShownAgainAfterALocalCommandButNotAfterASentLine) {
  receive("HP:45>");
  EXPECT_EQ(screen(), "HP:45>");
  keys("#alias\r");
  EXPECT_EQ(screen(), "#alias\r\n#no aliases are defined.\r\nHP:45>");
  keys("look\r");
  EXPECT_EQ(sent(), "look\n");
  EXPECT_EQ(screen(), "look\r\n");
  // A new block starts without the old prompt.
  receive("Room\n");
  keys("#alias\r");
  EXPECT_EQ(screen(), "Room\r\n#alias\r\n#no aliases are defined.\r\n");
}

// The first 6 characters, "HP:45>", are cut off as the prompt and shown. The remaining "look" goes
// on a new line and, being unfinished too, ends up as the stored prompt.
TEST_F(ServerTextTest, TheRestOfACutPromptIsALineOfItsOwn) {
  type("#prompt >hp ^HP:=#isprompt (6)");
  receive("HP:45>look");
  EXPECT_EQ(screen(), "HP:45>\r\nlook");
  EXPECT_EQ(prompt(), "look");
}

// The pattern puts "45" in $1 and nothing in $2. 259 modulo 256 is 3, which cuts after "HP:"; -1
// takes the length of "45", 2, and cuts after "HP". 200 does not fit in a signed 8-bit number and
// becomes -56.
TEST_F(ServerTextTest, IsPromptValues) {
  struct Case {
    const char* body;
    const char* screen;  // after the block "HP:45>"
    const char* prompt;
  } cases[] = {
      // 0: the whole line is the prompt, but it waits for a typed line.
      {"#isprompt (0)", "", "HP:45>"},
      // Longer than the line, or negative in 8 bits: nothing is shown either.
      {"#isprompt (20)", "", "HP:45>"},
      {"#isprompt (200)", "", "HP:45>"},
      // Values are kept modulo 256.
      {"#isprompt (259)", "HP:\r\n45>", "45>"},
      // -N takes the length of $N: here $1 is "45".
      {"#isprompt (-1)", "HP\r\n:45>", ":45>"},
      // An empty parameter, or a value below -9, is as if nothing was said.
      {"#isprompt (-2)", "HP:45>", "HP:45>"},
      {"#isprompt (-10)", "HP:45>", "HP:45>"},
      {"#isprompt 6", "HP:45>", "HP:45>"},
      // A failing body counts as no match.
      {"#isprompt (1/0)", "#isprompt: #error: division by zero.\r\nHP:45>", "HP:45>"},
      {"#isprompt (6", "#isprompt: #error: missing right parenthesis.\r\nHP:45>", "HP:45>"},
      {"#isprompt (\"a\")", "#isprompt: #error: numeric value expected.\r\nHP:45>", "HP:45>"},
  };
  for (const Case& c : cases) {
    type(std::string("#prompt >hp ^HP:&1>&2=") + c.body);
    receive("HP:45>");
    EXPECT_EQ(screen(), c.screen) << c.body;
    EXPECT_EQ(prompt(), c.prompt) << c.body;
    EXPECT_EQ(engine().prompt_status(), 0) << c.body;
  }
}

// The value 0 keeps the prompt off the screen when it arrives. Sending "look" does not bring it
// out either; the first local command does.
TEST_F(ServerTextTest, AWholeLinePromptWaitsForALocalCommand) {
  type("#prompt >hp ^HP:=#isprompt (0)");
  receive("HP:45>");
  EXPECT_EQ(screen(), "");
  keys("look\r");
  EXPECT_EQ(screen(), "look\r\n");
  keys("#alias\r");
  EXPECT_EQ(screen(), "#alias\r\n#no aliases are defined.\r\nHP:45>");
}

// Both variables are set before the bodies run, so a body sees the very line that triggered it and
// not the one before.
TEST_F(ServerTextTest, BodiesSeeThePromptAndLastLineVariables) {
  type("#prompt >hp ^HP:=#alias p=${prompt}");
  type("#action >l ^seen=#alias l=${last_line}");
  receive("seen it\nHP:45>");
  EXPECT_EQ(*find_alias_text(engine(), "p"), "HP:45>");
  EXPECT_EQ(*find_alias_text(engine(), "l"), "seen it");
}

// The line of 150 characters exceeds the limit of 100 and is dropped with a message; the shorter
// one after it is handled as usual.
TEST_F(ServerTextTest, LastLineThatCannotBeStoredIsReportedAndNotShown) {
  type("#setvar mem=100");
  screen();
  receive(std::string(150, 'x') + "\nshort\n");
  EXPECT_EQ(screen(), "#error: text/string longer than limit, discarded.\r\nshort\r\n");
  EXPECT_EQ(last_line(), "short");
}

TEST_F(ServerTextTest, PromptThatCannotBeStoredIsDropped) {
  type("#setvar mem=100");
  screen();
  // At this width 150 characters are still an unfinished line; on a narrower terminal they would
  // be a complete line and never reach the prompt.
  engine().set_terminal_width(200);
  receive(std::string(150, 'x'));
  EXPECT_EQ(screen(), "malloc(prompt)");
  EXPECT_EQ(prompt(), "");
  EXPECT_EQ(engine().prompt_status(), 0);
  EXPECT_EQ(engine().error(), kErrorNone);
}

TEST_F(ServerTextTest, ACaptureThatCannotBeStoredClosesItsParameterLevel) {
  type("#prompt >p &1=#alias seen=1");
  type("#setvar mem=100");
  screen();
  engine().set_terminal_width(200);
  // A level left open in each round would add up over 120 rounds until the stack overflowed.
  for (int i = 0; i < 120; ++i) receive(std::string(150, 'x'));
  EXPECT_EQ(engine().variables().frame_depth(), 0);
  std::string shown = screen();
  EXPECT_EQ(shown.find("stack overflow"), std::string::npos);
  // The two messages of the first round are 51 and 14 characters long, 65 together.
  EXPECT_EQ(shown.substr(0, 65), "#error: text/string longer than limit, discarded.\r\nmalloc(prompt)");
  // The body never ran, because its parameter could not be stored.
  EXPECT_EQ(find_alias_text(engine(), "seen"), nullptr);
}

// The nested text is processed inside the body of the action, one parameter level deeper each
// time. When the limit is hit, all levels are closed again, and the line after the looping one is
// processed normally.
TEST_F(ServerTextTest, ActionsMayFeedServerTextThemselves) {
  type("#action >a ping=#emulate pong");
  type("#action >b pong=reply");
  receive("ping\n");
  EXPECT_EQ(sent(), "reply\n");
  // An action that feeds its own line stops at the deepest parameter level.
  type("#action >loop loop=#emulate loop");
  receive("loop\nafter\n");
  EXPECT_NE(screen().find("#error: stack overflow.\r\n"), std::string::npos);
  EXPECT_EQ(engine().variables().frame_depth(), 0);
  EXPECT_EQ(last_line(), "after");
}

// All three patterns match, but one action runs per line. The value 1 puts "two" ahead of "one",
// and it falls back to 0 once that definition is made.
TEST_F(ServerTextTest, NiceChoosesThePlaceOfTheNextDefinitionOnly) {
  type("#action >one rabbit=first");
  type("#nice 1 #action >two rabbit=second");
  type("#action >three rabbit=third");
  receive("rabbit\n");
  EXPECT_EQ(sent(), "second\n");
  EXPECT_EQ(engine().nice_value(), 0);
}

TEST_F(ServerTextTest, DisabledAndRegularExpressionDefinitionsFollowTheirRules) {
  type("#action >-off rabbit=no");
  // The "%" makes the pattern a regular expression, so b+ also takes the three b's of "rabbbit".
  type("#action %re rab+it=yes");
  receive("rabbbit\n");
  EXPECT_EQ(sent(), "yes\n");
}

}  // namespace
}  // namespace zelbar
