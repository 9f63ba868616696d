// The row store: resizing, scrolling into the scrollback, its compaction,
// and the cells a band scroll or a cross-row delete moves.
#include <gtest/gtest.h>

#include <string>

#include "terminal_rig.h"

namespace zelbar::testing {
namespace {

// Prints rows "r0", "r1", ... one per line, the last without a line end.
void print_numbered_rows(TerminalRig& rig, int count) {
  // The line end goes before each row but the first, so the cursor stays on the last row and count
  // rows take count - 1 line feeds: 5 rows on a 3-row screen scroll 2 of them off.
  for (int i = 0; i < count; ++i) rig.push((i ? "\r\n" : "") + std::string("r") + std::to_string(i));
}

std::string trimmed(std::string text) {
  // For an all-blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole text
  // is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(TerminalResize, WiderKeepsTextAndLineSizeButDropsWrappedFlags) {
  TerminalRig rig(10, 3, 10);
  rig.push("0123456789abc\e#6");  // row 0 wraps into row 1, row 1 double width
  // Column 10 is one past the last of 10 columns: each row has an end cell there that carries the
  // row's wrapped flag. After the resize it is found at column 12.
  ASSERT_TRUE(rig.terminal.screen_cell(10, 0) & ATTR_WRAPPED);
  // terminal_resize takes rows before columns, while the rig's constructor takes columns first.
  rig.terminal.terminal_resize(3, 12, 10);
  EXPECT_EQ(rig.row_text(0), "0123456789  ");
  EXPECT_EQ(trimmed(rig.row_text(1)), "abc");
  EXPECT_FALSE(rig.terminal.screen_cell(12, 0) & ATTR_WRAPPED);
  EXPECT_EQ(cell_line_size(rig.terminal.screen_cell(12, 1)), LINE_DOUBLE_WIDTH);
  EXPECT_EQ(rig.host.widths.back(), 12);
  EXPECT_TRUE(rig.terminal.tab_stop(8));
  EXPECT_FALSE(rig.terminal.tab_stop(10));
}

TEST(TerminalResize, SameWidthKeepsWrappedFlags) {
  TerminalRig rig(10, 3, 10);
  rig.push("0123456789abc");
  rig.terminal.terminal_resize(5, 10, 10);
  // Going from 3 to 5 rows puts two blank rows on top, so the old row 0 and its end cell are now
  // at row 2.
  EXPECT_TRUE(rig.terminal.screen_cell(10, 2) & ATTR_WRAPPED);  // rows kept at the bottom
}

TEST(TerminalResize, MoreRowsKeepTheCursorsDistanceFromTheBottom) {
  TerminalRig rig(10, 4, 0);
  print_numbered_rows(rig, 3);  // cursor on row 2 of 4
  rig.terminal.terminal_resize(6, 10, 0);
  // One row lay below the cursor before (row 2 of 4), and one still does: 6 - 1 - 1 = 4.
  EXPECT_EQ(rig.terminal.cursor_y(), 4);
  EXPECT_EQ(rig.screen_lines(), (std::vector<std::string>{"", "", "r0", "r1", "r2", ""}));
}

TEST(TerminalResize, FewerRowsPushTheTopRowsIntoTheScrollback) {
  TerminalRig rig(10, 4, 10);
  print_numbered_rows(rig, 4);
  rig.terminal.terminal_resize(2, 10, 10);
  EXPECT_EQ(rig.screen_lines(), (std::vector<std::string>{"r2", "r3"}));
  EXPECT_EQ(rig.terminal.screen_top(), 2);
  EXPECT_EQ(trimmed(rig.row_text(-2)), "r0");
  EXPECT_EQ(rig.terminal.cursor_y(), 1);
}

TEST(TerminalResize, KeepsOnlyWhatTheNewScrollbackHolds) {
  TerminalRig rig(10, 2, 10);
  print_numbered_rows(rig, 8);
  // Eight rows on a 2-row screen leave r0 to r5 in the scrollback. The new limit of 3 keeps the
  // newest of them, r3 to r5.
  rig.terminal.terminal_resize(2, 10, 3);
  EXPECT_EQ(rig.terminal.screen_top(), 3);
  EXPECT_EQ(trimmed(rig.row_text(-3)), "r3");
  EXPECT_EQ(rig.screen_lines(), (std::vector<std::string>{"r6", "r7"}));
}

TEST(TerminalResize, AlternateScreenStaysCurrentAndLosesItsContent) {
  TerminalRig rig(10, 3, 10);
  rig.push("main\e[?47halt");
  rig.terminal.terminal_resize(4, 12, 10);
  EXPECT_TRUE(rig.terminal.alt_screen_active());
  EXPECT_EQ(rig.screen_lines(), (std::vector<std::string>{"", "", "", ""}));
  rig.push("\e[?47l");
  // The main screen went through the resize while hidden: its extra row was added on top, which
  // moves "main" from row 0 to row 1.
  EXPECT_EQ(rig.screen_lines(), (std::vector<std::string>{"", "main", "", ""}));
}

TEST(TerminalResize, ToOneByOneAndBackKeepsEverythingInBounds) {
  TerminalRig rig(20, 5, 10);
  // This leaves a scroll region, a saved cursor, the alternate screen and a cursor that all lie
  // outside a 1 by 1 screen.
  rig.push("hello\r\nworld\e[2;4r\e[3;3H\e7\e[?47h\e[5;9H");
  rig.terminal.terminal_resize(1, 1, 0);
  ASSERT_TRUE(rig.terminal.invariants_hold());
  // Runs cursor moves, inserts, deletes, tabs and erases whose positions or counts exceed the
  // single cell, on the alternate screen until ?47l returns to the main one.
  rig.push("abc\e[5;5H\e8\e[2@\e[3P\e[L\e[M\t\b\e#6\t\e[?47l\e[J");
  ASSERT_TRUE(rig.terminal.invariants_hold());
  EXPECT_EQ(rig.terminal.cursor_x(), 0);
  rig.terminal.terminal_resize(5, 20, 10);
  ASSERT_TRUE(rig.terminal.invariants_hold());
  rig.push("\e8x");  // the saved cursor is clamped when restored
  EXPECT_TRUE(rig.terminal.invariants_hold());
  // Nothing is asserted after this; the refresh only has to get through the resized rows.
  rig.terminal.terminal_refresh();
}

TEST(TerminalResize, UnchangedSizeDoesNothing) {
  TerminalRig rig(10, 3, 5);
  rig.push("x\e[?47h");
  // Drops the reports from the setup, so an entry found later can only come from the resize below.
  rig.platform.scrollbars.clear();
  rig.terminal.terminal_resize(3, 10, 5);
  EXPECT_TRUE(rig.platform.scrollbars.empty());
  EXPECT_TRUE(rig.terminal.alt_screen_active());
}

TEST(TerminalScrollback, WithoutScrollbackTheTopRowIsLost) {
  TerminalRig rig(10, 3, 0);
  print_numbered_rows(rig, 5);
  EXPECT_EQ(rig.terminal.screen_top(), 0);
  EXPECT_EQ(rig.screen_lines(), (std::vector<std::string>{"r2", "r3", "r4"}));
}

TEST(TerminalScrollback, ScrolledRowsMoveOnlyTheScreenTop) {
  TerminalRig rig(10, 3, 10);
  print_numbered_rows(rig, 5);
  EXPECT_EQ(rig.terminal.screen_top(), 2);
  EXPECT_EQ(rig.terminal.oldest_line(), 0);
  EXPECT_EQ(rig.terminal.view_top(), 2);
  EXPECT_EQ(trimmed(rig.row_text(-2)), "r0");
  // The report holds the total rows, the view's first row and the rows per page: 2 scrolled rows +
  // 3 on the screen = 5.
  EXPECT_EQ(rig.platform.scrollbars.back(), (std::vector<int>{5, 2, 3}));
}

TEST(TerminalScrollback, AFullArrayCompactsByATenthAtOnce) {
  TerminalRig rig(20, 24, 200);
  // 23 of the 223 line feeds only move the cursor down; the other 200 scroll.
  print_numbered_rows(rig, 224);  // screen_top reaches 200: the array is full
  ASSERT_EQ(rig.terminal.screen_top(), 200);
  rig.push("\r\nr224");
  // (200 + 24) / 10 = 22 rows went at once, the screen moved on by one.
  EXPECT_EQ(rig.terminal.screen_top(), 200 - 22 + 1);
  EXPECT_EQ(rig.terminal.oldest_line(), 0);
  // Going back by screen_top rows reaches row 0 of the store. With r0 to r21 dropped, that is r22.
  EXPECT_EQ(trimmed(rig.row_text(-rig.terminal.screen_top())), "r22");
  EXPECT_EQ(trimmed(rig.row_text(23)), "r224");
  EXPECT_EQ(trimmed(rig.row_text(0)), "r201");
}

TEST(TerminalScrollback, CompactionKeepsAScrolledBackViewOnItsContent) {
  TerminalRig rig(20, 4, 40);
  print_numbered_rows(rig, 44);
  rig.terminal.terminal_refresh();            // the output has been shown
  // A positive origin counts from the oldest row, a negative one from the live screen's top, and 0
  // from the current view.
  rig.terminal.terminal_scroll_view(1, 10);  // view row 10 of the store: "r10"
  rig.push("\r\nr44");                        // compacts by (40 + 4) / 10 = 4
  ASSERT_EQ(rig.terminal.screen_top(), 37);
  // The view index falls by the 4 dropped rows, 10 - 4 = 6, so it still points at r10.
  EXPECT_EQ(rig.terminal.view_top(), 6);
  EXPECT_EQ(trimmed(rig.row_text(rig.terminal.view_top() - rig.terminal.screen_top())), "r10");
}

TEST(TerminalScrollback, RegionAboveTheLastRowStillFeedsTheScrollback) {
  TerminalRig rig(10, 4, 10);
  // The region covers rows 1 to 3 and the line feed comes on its last row, so "a" scrolls out at
  // the top while the footer stays in place.
  rig.push("a\r\nb\r\nc\r\nfooter\e[1;3r\e[3;1H\nd");
  EXPECT_EQ(rig.screen_lines(), (std::vector<std::string>{"b", "c", "d", "footer"}));
  EXPECT_EQ(rig.terminal.screen_top(), 1);
  EXPECT_EQ(trimmed(rig.row_text(-1)), "a");
}

TEST(TerminalScrollback, RegionNotAtTheTopLosesItsRows) {
  TerminalRig rig(10, 4, 10);
  // Here the region starts at row 2. "b" leaves it below the screen's top row, so it is discarded
  // and screen_top does not move.
  rig.push("a\r\nb\r\nc\r\nd\e[2;4r\e[4;1H\ne");
  EXPECT_EQ(rig.screen_lines(), (std::vector<std::string>{"a", "c", "d", "e"}));
  EXPECT_EQ(rig.terminal.screen_top(), 0);
}

TEST(TerminalScrollback, ClearingDropsTheHistory) {
  TerminalRig rig(10, 2, 10);
  print_numbered_rows(rig, 6);
  rig.terminal.terminal_clear_scrollback();
  EXPECT_EQ(rig.terminal.oldest_line(), rig.terminal.screen_top());
  // The position counts from the oldest kept row, so it is 0 once the history is gone, and the
  // total shrinks from 6 rows to the 2 on the screen.
  EXPECT_EQ(rig.platform.scrollbars.back(), (std::vector<int>{2, 0, 2}));
}

TEST(TerminalScrollback, SmallScrollbackGivesUpItsOldestRows) {
  // Three rows of scrollback cannot be compacted: the history moves up.
  TerminalRig rig(10, 3, 3);
  // A tenth of the array would be (3 + 3) / 10 = 0 rows. Five rows scroll off but only three fit,
  // so r0 and r1 are lost.
  print_numbered_rows(rig, 8);
  EXPECT_EQ(rig.terminal.screen_top(), 3);
  EXPECT_EQ(trimmed(rig.row_text(-3)), "r2");
  EXPECT_EQ(rig.screen_lines(), (std::vector<std::string>{"r5", "r6", "r7"}));
}

TEST(TerminalCells, DeleteAcrossTheRowEndKeepsTheEndCell) {
  TerminalRig rig(5, 3, 0);
  rig.push("abcdefgh\e[1;4H");  // row 0 wraps into row 1
  // The count covers text cells only: d, e, f and g go, and h moves up behind "abc". Counting row
  // 0's end cell would have left g as well and removed the wrapped flag.
  rig.terminal.terminal_insert_cells(-4);
  EXPECT_EQ(rig.row_text(0), "abch ");
  EXPECT_EQ(rig.row_text(1), "     ");
  EXPECT_TRUE(rig.terminal.screen_cell(5, 0) & ATTR_WRAPPED);
}

TEST(TerminalCells, MoveCursorWrapsAroundRowsAndScrollsAtTheBottom) {
  TerminalRig rig(10, 2, 5);
  rig.push("\e[2;9H");
  // From column 8 the three steps reach column 9, then columns 0 and 1 of the next row. That row
  // is below the screen, so the screen scrolls by one and the cursor stays on row 1.
  rig.terminal.terminal_move_cursor(3);
  EXPECT_EQ(rig.terminal.cursor_x(), 1);
  EXPECT_EQ(rig.terminal.cursor_y(), 1);
  EXPECT_EQ(rig.terminal.screen_top(), 1);
  rig.terminal.terminal_move_cursor(-2);
  EXPECT_EQ(rig.terminal.cursor_x(), 9);
  EXPECT_EQ(rig.terminal.cursor_y(), 0);
}

// The input line moves the cursor by cells along its wrapped rows: from a
// cursor that waits to wrap (the line ends at the margin) and by more than a
// row at a time (a long line, or the cursor put back after a flush).
TEST(TerminalCells, MoveCursorCountsAlongTheRowsOfAWrappedLine) {
  // A position counts as row * 5 + column, and a pending wrap as column 5. After "abcdeabcde" that
  // is 1 * 5 + 5 = 10, so -1 gives 9 (row 1, column 4) and +2 gives 12 (row 2, column 2). From row
  // 3, 15 + 12 = 27 means row 5, so the screen scrolls by 2.
  struct Case {
    const char* name;
    const char* setup;
    int n;
    int x, y, scrolled;
  } cases[] = {
      {"back from a pending wrap onto the last cell", "abcdeabcde", -1, 4, 1, 0},
      {"forward from a pending wrap", "abcdeabcde", 2, 2, 2, 0},
      {"back over several rows", "abcdeabcdeab", -11, 1, 0, 0},
      {"forward over several rows, scrolling", "\e[4;1H", 12, 2, 3, 2},
      {"back past the top stops at the first cell", "\e[2;3H", -20, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TerminalRig rig(5, 4, 5);
    rig.push(c.setup);
    // Taken after the setup text, so only the scrolling done by the move is counted.
    const int top = rig.terminal.screen_top();
    rig.terminal.terminal_move_cursor(c.n);
    EXPECT_EQ(rig.terminal.cursor_x(), c.x) << c.name;
    EXPECT_EQ(rig.terminal.cursor_y(), c.y) << c.name;
    EXPECT_EQ(rig.terminal.screen_top() - top, c.scrolled) << c.name;
  }
}

TEST(TerminalCells, PlacingTheCursorClearsAPendingWrap) {
  TerminalRig rig(5, 2, 0);
  rig.push("abcde");
  ASSERT_TRUE(rig.terminal.wrap_pending());
  // The target is the last column of the same row, where the wrap became pending, so placing the
  // cursor has to clear the flag even there.
  rig.terminal.place_cursor({4, 0}, CursorBounds::SCREEN);
  EXPECT_FALSE(rig.terminal.wrap_pending());
}

}  // namespace
}  // namespace zelbar::testing
