// The editing functions: history browsing, completion of words and lines,
// and the functions that only "#keyedit" and bindings reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/history.h"
#include "input_fixture.h"

namespace zelbar::testing {
namespace {

// Drives the editor with keystrokes and commands, and compares the input line with the emulated
// terminal after them. Lines enter the history by Return, history_enter() or an editing function,
// and words become candidates through #add or a submitted line; Up, Down, Tab and a bound key then
// bring them back. type() runs a command without disturbing the line being typed, so an editing
// function acts on the text already there. sent() and echoed() return what came since their last
// call.
class LineEditorTest : public InputFixture {
 protected:
  void submit(std::string_view text) {
    keys(text);
    key("\r");
  }
  void expect_shown(const std::string& text, int cursor, const char* context) {
    EXPECT_EQ(line().text(), text) << context;
    EXPECT_EQ(line().cursor(), cursor) << context;
    EXPECT_EQ(terminal.row(), text) << context;
    EXPECT_EQ(terminal.column, cursor) << context;
  }
};

TEST_F(LineEditorTest, UpAndDownBrowseTheHistoryAndKeepTheUnfinishedLine) {
  submit("look");
  submit("say hi");
  // Drains the two submitted lines, so that the last check covers the browsing alone.
  sent();
  keys("loo");
  key(kUp);
  expect_shown("say hi", 6, "Up shows the newest entry");
  key(kUp);
  expect_shown("look", 4, "Up again the one before");
  key(kUp);
  expect_shown("look", 4, "nothing older: nothing happens");
  key(kDown);
  expect_shown("say hi", 6, "Down");
  key(kDown);
  expect_shown("loo", 3, "Down brings back the unfinished line");
  EXPECT_EQ(sent(), "");
}

TEST_F(LineEditorTest, AnEntryEditedWhileBrowsingKeepsTheEdit) {
  submit("look");
  submit("north");
  key(kUp);
  key(kUp);
  keys("ing");
  // Leaving the slot keeps "looking" in it, so Up from "north" finds the edit and not "look".
  key(kDown);
  key(kUp);
  expect_shown("looking", 7, "the edit stays in its slot");
  key("\r");
  EXPECT_EQ(sent(), "look\nnorth\nlooking\n");
}

TEST_F(LineEditorTest, BrowsingFromTheMiddleOfALineReplacesItWhole) {
  submit("look");
  keys("kill orc");
  key(kLeft);
  key(kLeft);
  // The cursor stands at 6 of 8, so the recall must also clear the two cells to its right.
  key(kUp);
  expect_shown("look", 4, "recall from the middle of the line");
}

TEST_F(LineEditorTest, CompleteWordCyclesThroughTheCandidatesNewestFirst) {
  type("#add world wonder");
  keys("say wo");
  key("\t");
  expect_shown("say wonder", 6, "first press: the newest word; the cursor stays after the prefix");
  key("\t");
  expect_shown("say world", 6, "second press: the next word");
  key("\t");
  expect_shown("say wo", 6, "third press: nothing more, the completion goes");
  key("\t");
  expect_shown("say wonder", 6, "and the cycle starts again");
}

TEST_F(LineEditorTest, CompleteWordOffersEachWordOnce) {
  type("#add wonder wolf wonder wonder");
  keys("wo");
  key("\t");
  EXPECT_EQ(line().text(), "wonder");
  key("\t");
  EXPECT_EQ(line().text(), "wolf");
  key("\t");
  EXPECT_EQ(line().text(), "wo");
  // Adding a word again moves it to the newest place: the four words given leave two, "wonder"
  // last.
  std::vector<std::string_view> kept = input().words().words_oldest_first();
  EXPECT_EQ(kept, (std::vector<std::string_view>{"wolf", "wonder"}));
}

TEST_F(LineEditorTest, CompleteWordInTheMiddleOfTheLine) {
  type("#add northeast");
  keys("go no now");
  for (int i = 0; i < 4; ++i) key(kLeft);
  key("\t");
  expect_shown("go northeast now", 5, "the rest goes in at the cursor");
  key("\t");
  expect_shown("go no now", 5, "and goes again");
}

TEST_F(LineEditorTest, TypingEndsTheCompletionCycle) {
  type("#add wonder world");
  keys("wo");
  key("\t");
  EXPECT_EQ(line().text(), "world");
  // Completion left the cursor at 2, after the typed "wo", so End must come before the next word
  // is typed. Had the old cycle gone on, the next Tab would offer "wonder".
  key(kEnd);
  keys(" wo");
  key("\t");
  expect_shown("world world", 8, "a new first press: the newest word again");
}

TEST_F(LineEditorTest, WordsOfSubmittedLinesAreOfferedForCompletion) {
  submit("say hello world");
  keys("he");
  key("\t");
  EXPECT_EQ(line().text(), "hello");
}

TEST_F(LineEditorTest, CompleteLineCyclesBackThroughMatchingEntries) {
  type("#bind F5 ^[[15~=&complete-line");
  history_enter(input(), "look");
  history_enter(input(), "say hello");
  history_enter(input(), "look at me");
  keys("lo");
  // "say hello" contains "lo" but does not begin with it, so it is skipped. After the oldest match
  // the typed text returns, then the newest match again. Unlike word completion, the cursor goes
  // to the end.
  const char* expected[] = {"look at me", "look", "lo", "look at me"};
  for (const char* e : expected) {
    key("\x1b[15~");
    expect_shown(e, static_cast<int>(std::string(e).size()), e);
  }
}

TEST_F(LineEditorTest, CompleteLineWithoutAMatchChangesNothing) {
  type("#bind F5 ^[[15~=&complete-line");
  history_enter(input(), "look");
  keys("xy");
  key("\x1b[15~");
  expect_shown("xy", 2, "no match");
}

TEST_F(LineEditorTest, KeyeditFunctions) {
  keys("abc");
  type("#keyedit &clear-line");
  EXPECT_EQ(line().text(), "");
  EXPECT_EQ(terminal.row(), "");

  keys("kill orc");
  type("#keyedit &enter-line");
  EXPECT_EQ(line().text(), "");
  EXPECT_EQ(sent(), "") << "entered into the history, not run";
  const HistoryRing& h = input().history();
  // slot_before_next(1) is the newest entry, one slot back from where the next one will go.
  EXPECT_EQ(*h.slot(h.slot_before_next(1)), "kill orc");
  type("#keyedit &enter-line");
  EXPECT_EQ(h.next(), 1) << "an empty line is not stored twice";

  type("#keyedit &to-history say hello");
  EXPECT_EQ(*h.slot(h.slot_before_next(1)), "say hello");
  // Storing a line also leaves the browse position at the next slot, so Up would start from the
  // newest entry.
  EXPECT_EQ(h.browse(), h.next());
  type("#keyedit &to-history");
  EXPECT_EQ(h.next(), 2);

  type("#keyedit &nonsense x");
  EXPECT_EQ(echoed().find("#no such editing function: `&nonsense'\r\n") != std::string::npos, true);
}

}  // namespace
}  // namespace zelbar::testing
