// Selecting with the pointer by characters, words and lines, copying with
// CR LF line ends, and moving the view through the scrollback.
#include <gtest/gtest.h>

#include <string>

#include "terminal_rig.h"

namespace zelbar::testing {
namespace {

// Shared rig of 10 columns, 4 rows and 10 rows of scrollback, with pointer helpers. Tests read the
// clipboard after a release, the event that ends a selection.
struct SelectionTest : ::testing::Test {
  void press(PointerAction action, int column, int row, PointerButton button = PointerButton::SELECT) {
    rig.terminal.terminal_pointer_event(button, action, column, row);
  }
  void drag(int from_column, int from_row, int to_column, int to_row) {
    press(PointerAction::CLICK, from_column, from_row);
    press(PointerAction::DRAG, to_column, to_row);
    press(PointerAction::RELEASE, to_column, to_row);
  }
  // The marker keeps "nothing was copied" apart from a copy of empty text in a failed comparison.
  std::string clipboard() const { return rig.platform.clipboard.value_or("<none>"); }

  TerminalRig rig{10, 4, 10};
};

TEST_F(SelectionTest, DragIntoTheBlankTailOfTheNextRowTakesItsLineEnd) {
  rig.push("hello you\r\nab   \r\n");
  // Column 7 lies past the text of row 1, so the selection includes that row's line end. The three
  // spaces printed after "ab" are dropped, since the row did not wrap.
  drag(2, 0, 7, 1);
  EXPECT_EQ(clipboard(), "llo you\r\nab\r\n");
  EXPECT_EQ(rig.terminal.selection_state(), SelectionState::SELECTED);
}

TEST_F(SelectionTest, WrappedRowsCopyWithoutABreakAndKeepTheirSpaces) {
  // Seven letters and three spaces fill columns 0 to 9 exactly, and "hij" wraps. Trimming here
  // would join "abcdefg" to "hij" and lose text the host sent.
  rig.push("abcdefg   hij");  // the spaces end row 0, which wraps
  drag(0, 0, 2, 1);
  EXPECT_EQ(clipboard(), "abcdefg   hij");
}

TEST_F(SelectionTest, AUtf8SessionCopiesCodePointsAsUtf8) {
  rig.config.CharacterSet = "UTF-8";
  // The literal is split before "e" because a hex escape takes as many hex digits as follow, and
  // "\xA2e" would be read as one oversized escape.
  rig.push("caf\xC3\xA9 \xE6\xBC\xA2" "e\xCC\x81!");
  drag(0, 0, 8, 0);
  EXPECT_EQ(clipboard(), "caf\xC3\xA9 \xE6\xBC\xA2" "e\xCC\x81!");
}

TEST_F(SelectionTest, DoubleClickSelectsAWordByCharacterClass) {
  struct Case {
    const char* text;
    int column;
    const char* expected;
  };
  // A word is the run of neighbouring cells in the same class as the clicked one. A lone comma is
  // thus a word of its own, and so are the two spaces between "a" and "b".
  const Case cases[] = {
      {"foo.bar x", 1, "foo.bar"},  // the period is class 2, like the letters
      {"foo,bar x", 1, "foo"},      // the comma is class 1
      {"foo,bar x", 3, ","},
      {"a  b", 1, "  "},
  };
  for (const Case& c : cases) {
    // A fresh terminal for each case, so a case that copies nothing cannot pass on the clipboard
    // of the one before.
    TerminalRig r(10, 2, 0);
    r.push(c.text);
    r.terminal.terminal_pointer_event(PointerButton::SELECT, PointerAction::DOUBLE_CLICK, c.column, 0);
    r.terminal.terminal_pointer_event(PointerButton::SELECT, PointerAction::RELEASE, c.column, 0);
    EXPECT_EQ(r.platform.clipboard.value_or(""), c.expected) << c.text << " at " << c.column;
  }
}

// Past Latin-1 a character counts as a letter, unless it is a general or
// CJK space, a punctuation mark or a symbol; fullwidth forms count as what
// they widen.
TEST_F(SelectionTest, DoubleClickSelectsWordsOfEveryScript) {
  struct Case {
    const char* text;
    int column;
    const char* expected;
  };
  const Case cases[] = {
      {"\xD0\xBF\xD1\x80\xD0\xB8 \xD0\xBC\xD0\xB8\xD1\x80", 1, "\xD0\xBF\xD1\x80\xD0\xB8"},  // при мир
      {"\xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\xA7\xE3\x80\x82x", 3,
       "\xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\xA7"},                 // 漢字で。x, on 字's tail: up to 。
      {"ab\xE2\x80\x94" "cd", 0, "ab"},                                 // an em dash ends the word
      {"\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\x8C" "c", 0, "\xEF\xBC\xA1\xEF\xBC\xA2"},  // ＡＢ，c
      {"caf\xC3\xA9 x", 1, "caf\xC3\xA9"},
      {"\xE2\x94\x82" "Bree\xE2\x94\x82", 2, "Bree"},  // │Bree│ on a map
      {"\xE2\x94\x82" "Bree\xE2\x94\x82", 0, "\xE2\x94\x82"},
  };
  for (const Case& c : cases) {
    TerminalRig r(12, 2, 0);
    r.config.CharacterSet = "UTF-8";
    r.push(c.text);
    r.terminal.terminal_pointer_event(PointerButton::SELECT, PointerAction::DOUBLE_CLICK, c.column, 0);
    r.terminal.terminal_pointer_event(PointerButton::SELECT, PointerAction::RELEASE, c.column, 0);
    EXPECT_EQ(r.platform.clipboard.value_or(""), c.expected) << c.text << " at " << c.column;
  }
}

TEST_F(SelectionTest, WordClassesComeFromTheHost) {
  // The control string moves the comma into class 2, next to the letters, so the double click no
  // longer stops there.
  rig.push("\e]W2;,\afoo,bar");
  press(PointerAction::DOUBLE_CLICK, 1, 0);
  press(PointerAction::RELEASE, 1, 0);
  EXPECT_EQ(clipboard(), "foo,bar");
}

TEST_F(SelectionTest, TripleClickSelectsTheRowWithItsLineEnd) {
  rig.push("one two\r\nthree");
  press(PointerAction::TRIPLE_CLICK, 4, 0);
  press(PointerAction::RELEASE, 4, 0);
  EXPECT_EQ(clipboard(), "one two\r\n");
}

TEST_F(SelectionTest, ClickWithoutMovingSelectsNothing) {
  rig.push("text");
  press(PointerAction::CLICK, 1, 0);
  // A drag event that stays on the clicked cell does not start a selection, so a plain click
  // leaves the clipboard alone.
  press(PointerAction::DRAG, 1, 0);
  press(PointerAction::RELEASE, 1, 0);
  EXPECT_FALSE(rig.platform.clipboard.has_value());
  EXPECT_EQ(rig.terminal.selection_state(), SelectionState::NONE);
}

TEST_F(SelectionTest, ExtendMovesTheNearerEnd) {
  rig.push("0123456789");
  drag(2, 0, 7, 0);
  ASSERT_EQ(clipboard(), "234567");
  // The selection covers columns 2 to 7. Column 3 is one cell from the start and four from the
  // end, so the start moves. Column 9 is then nearer to the end, which gives 3 to 9.
  press(PointerAction::CLICK, 3, 0, PointerButton::EXTEND);
  press(PointerAction::RELEASE, 3, 0, PointerButton::EXTEND);
  EXPECT_EQ(clipboard(), "34567");
  press(PointerAction::CLICK, 9, 0, PointerButton::EXTEND);
  press(PointerAction::RELEASE, 9, 0, PointerButton::EXTEND);
  EXPECT_EQ(clipboard(), "3456789");
}

TEST_F(SelectionTest, DraggingBackwardsSelectsUpToTheAnchor) {
  rig.push("0123456789");
  // The anchor's own cell belongs to the selection in both directions: columns 2 to 6, with "6"
  // included.
  drag(6, 0, 2, 0);
  EXPECT_EQ(clipboard(), "23456");
}

TEST_F(SelectionTest, PointerOutsideTheWindowIsClamped) {
  rig.push("abc\r\ndef");
  drag(1, 1, -1, -5);  // above the window: the first cell
  EXPECT_EQ(clipboard(), "abc\r\nde");
  // The last cell of row 0 is in the blank tail after "abc" and adds just a line end. Column 40 is
  // clamped to column 9, in the tail after "def", which adds the second one.
  drag(-1, 1, 40, 1);  // left of row 1: the last cell of row 0
  EXPECT_EQ(clipboard(), "\r\ndef\r\n");
}

TEST_F(SelectionTest, PrintingIntoTheSelectionClearsIt) {
  rig.push("abcdef\e[H");
  drag(2, 0, 4, 0);
  ASSERT_EQ(rig.terminal.selection_state(), SelectionState::SELECTED);
  // "x" fills column 0 and leaves the cursor on column 1, still short of the selected columns 2 to
  // 4.
  rig.push("x");
  EXPECT_EQ(rig.terminal.selection_state(), SelectionState::SELECTED);
  rig.push("y");  // the cursor now stands on a selected cell
  EXPECT_EQ(rig.terminal.selection_state(), SelectionState::NONE);
}

TEST_F(SelectionTest, SelectionFollowsItsTextIntoTheScrollback) {
  rig.push("keep me\r\n");
  drag(0, 0, 3, 0);
  rig.push("\r\n\r\n\r\nmore");  // row 0 scrolls into the scrollback
  ASSERT_EQ(rig.terminal.screen_top(), 1);
  EXPECT_EQ(rig.terminal.selection_state(), SelectionState::SELECTED);
  // Positions count from the start of the store, and scrolling moved the screen top rather than
  // the row, so the start is still 0.
  EXPECT_EQ(rig.terminal.selection_start(), 0);
}

TEST_F(SelectionTest, ErasingTheSelectedCellsClearsTheSelection) {
  rig.push("abcdef\r\nline");
  drag(1, 0, 3, 0);
  rig.push("\e[1;1H\e[K");
  EXPECT_EQ(rig.terminal.selection_state(), SelectionState::NONE);
}

TEST_F(SelectionTest, CopyAllTakesTheHistoryUpToTheCursor) {
  // Six rows on a four-row screen put r0 and r1 in the scrollback. The copy ends at the cursor,
  // right after "last", so no line end follows.
  rig.push("r0\r\nr1\r\nr2\r\nr3\r\nr4\r\nlast");
  rig.terminal.terminal_copy_all();
  EXPECT_EQ(clipboard(), "r0\r\nr1\r\nr2\r\nr3\r\nr4\r\nlast");
}

TEST_F(SelectionTest, ScrollingTheViewStaysWithinTheKeptRows) {
  rig.push("0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6");  // screen_top 3
  rig.terminal.terminal_refresh();
  struct Case {
    int origin, lines, expected;
  };
  // An origin of -1 counts from the live screen, 0 from the current view and 1 from the oldest
  // row. The order matters: 3 - 2 = 1, then 1 - 5 is held at 0, then 0 + 2 = 2. 99 is held at the
  // live screen's 3.
  const Case cases[] = {{-1, -2, 1}, {0, -5, 0}, {0, 2, 2}, {1, 1, 1}, {1, 99, 3}, {-1, 0, 3}};
  for (const Case& c : cases) {
    rig.terminal.terminal_scroll_view(c.origin, c.lines);
    EXPECT_EQ(rig.terminal.view_top(), c.expected) << c.origin << " " << c.lines;
    EXPECT_EQ(rig.platform.scrollbars.back(), (std::vector<int>{7, c.expected, 4}));
  }
}

TEST_F(SelectionTest, BellBringsTheViewBackToTheLiveScreen) {
  rig.push("0\r\n1\r\n2\r\n3\r\n4");
  rig.terminal.terminal_refresh();
  // Shows the oldest row, store row 0, while the live screen starts at row 1. Without this step
  // the check after the bell would hold trivially.
  rig.terminal.terminal_scroll_view(1, 0);
  rig.push("\a");
  EXPECT_EQ(rig.terminal.view_top(), rig.terminal.screen_top());
}

// With the view scrolled back, the same pointer cells reach the view's rows
// or the live screen's, as the caller counts them.
TEST_F(SelectionTest, PointerRowsCountFromTheViewOrTheLiveScreen) {
  struct Case {
    PointerRows rows;
    const char* expected;
  };
  const Case cases[] = {{PointerRows::VIEW, "r1\r\nr2"}, {PointerRows::SCREEN, "r4\r\nr5"}};
  for (const Case& c : cases) {
    TerminalRig r(10, 4, 10);
    r.push("r0\r\nr1\r\nr2\r\nr3\r\nr4\r\nr5\r\nr6\r\nr7");  // r4 ... r7 on the screen
    r.terminal.terminal_refresh();
    r.terminal.terminal_scroll_view(-1, -3);  // the view shows r1 ... r4
    Terminal& t = r.terminal;
    t.terminal_pointer_event(PointerButton::SELECT, PointerAction::CLICK, 0, 0, c.rows);
    t.terminal_pointer_event(PointerButton::SELECT, PointerAction::DRAG, 1, 1, c.rows);
    t.terminal_pointer_event(PointerButton::SELECT, PointerAction::RELEASE, 1, 1, c.rows);
    EXPECT_EQ(r.platform.clipboard.value_or(""), c.expected);
    EXPECT_EQ(t.cells_text(t.selection_start(), t.selection_end()), c.expected);
  }
}

// Only a space ends a row's text: a code point whose low byte is 0x20 is kept.
TEST_F(SelectionTest, CopiedRowsLoseOnlyTrailingSpaces) {
  rig.config.CharacterSet = "UTF-8";
  rig.push("a\xC4\xA0  \r\n\xE4\xB8\xA0");  // U+0120, then U+4E20 on the next row
  drag(0, 0, 9, 1);
  EXPECT_EQ(clipboard(), "a\xC4\xA0\r\n\xE4\xB8\xA0\r\n");
}

// A drag that ends or begins on half of a wide character takes all of it.
TEST_F(SelectionTest, ASelectionTakesWideCharactersWhole) {
  struct Case {
    int from, to;
    int start, end;  // columns, the end one past the last
    const char* copied;
  };
  const Case cases[] = {
      {0, 1, 0, 3, "a\xE6\xBC\xA2"},      // ends on the head of 漢
      {5, 4, 3, 6, "\xE5\xAD\x97" "b"},   // ends (backwards) on the tail of 字
      {2, 3, 1, 5, "\xE6\xBC\xA2\xE5\xAD\x97"},  // from a tail to a head
  };
  for (const Case& c : cases) {
    TerminalRig r(10, 2, 0);
    r.config.CharacterSet = "UTF-8";
    r.push("a\xE6\xBC\xA2\xE5\xAD\x97" "b");  // a, 漢 in cells 1-2, 字 in 3-4, b
    Terminal& t = r.terminal;
    t.terminal_pointer_event(PointerButton::SELECT, PointerAction::CLICK, c.from, 0);
    t.terminal_pointer_event(PointerButton::SELECT, PointerAction::DRAG, c.to, 0);
    t.terminal_pointer_event(PointerButton::SELECT, PointerAction::RELEASE, c.to, 0);
    const int row_start = t.cell_position(t.screen_top(), 0);
    EXPECT_EQ(t.selection_start() - row_start, c.start) << c.from << " to " << c.to;
    EXPECT_EQ(t.selection_end() - row_start, c.end) << c.from << " to " << c.to;
    EXPECT_EQ(r.platform.clipboard.value_or(""), c.copied) << c.from << " to " << c.to;
  }
}

TEST_F(SelectionTest, ClickOnADoubleWidthRowHalvesTheColumn) {
  rig.push("\e#6abcde");
  drag(2, 0, 5, 0);  // screen columns 2 ... 5 are cells 1 ... 2
  EXPECT_EQ(clipboard(), "bc");
}

}  // namespace
}  // namespace zelbar::testing
