// The screen layer alone: rows move by their indices, the view follows or
// stays, and a resize keeps the newest rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/screen_rows.h"

namespace zelbar::testing {
namespace {

// A store whose logical rows are marked 'a', 'b', ... in their first cell.
struct ScreenRowsTest : ::testing::Test {
  void make(int rows, int cols, int scrollback) {
    store.resize(rows, cols, scrollback, CELL_BLANK);
    for (int r = 0; r < store.total_rows(); ++r) store.line(r)[0] = ATTR_DEFAULT | static_cast<Cell>('a' + r);
  }
  // The first cell of each logical row, from first to last.
  std::string marks(int first, int last) const {
    std::string text;
    for (int r = first; r <= last; ++r) text.push_back(static_cast<char>(cell_char(store.row_cells(r)[0])));
    return text;
  }

  ScreenRows store;
};

TEST_F(ScreenRowsTest, ScrollBandMovesRowsAndBlanksTheVacated) {
  struct Case {
    int first, last, n;
    const char* expected;  // rows 0-5 afterwards
  };
  const Case cases[] = {
      {1, 4, 1, "acde f"},  {1, 4, -2, "a  bcf"}, {0, 5, 6, "      "},
      {0, 5, -1, " abcde"}, {2, 3, 1, "abd ef"},
  };
  for (const Case& c : cases) {
    make(6, 4, 0);
    store.scroll_band(c.first, c.last, c.n, CELL_BLANK);
    EXPECT_EQ(marks(0, 5), c.expected) << c.first << ".." << c.last << " by " << c.n;
    EXPECT_TRUE(store.invariants_hold());
  }
}

TEST_F(ScreenRowsTest, RotationBothWaysIsUndone) {
  make(10, 3, 0);
  for (int n = -9; n <= 9; ++n) {
    store.rotate_rows(2, 8, n);
    store.rotate_rows(2, 8, -n);
    ASSERT_EQ(marks(0, 9), "abcdefghij") << n;
  }
}

TEST_F(ScreenRowsTest, AdvanceCarriesAViewAtTheBottomOnly) {
  make(3, 4, 10);
  store.advance_screen(2);
  EXPECT_EQ(store.screen_top(), 2);
  EXPECT_EQ(store.view_top(), 2);
  store.set_view_top(1);
  store.advance_screen(3);
  EXPECT_EQ(store.screen_top(), 5);
  EXPECT_EQ(store.view_top(), 1);
  EXPECT_TRUE(store.view_to_bottom());
  EXPECT_FALSE(store.view_to_bottom());
  EXPECT_EQ(store.view_top(), 5);
}

TEST_F(ScreenRowsTest, CompactionDropsTheFirstRowsAndKeepsAScrolledViewOnItsContent) {
  make(2, 4, 8);
  store.advance_screen(6);
  store.set_view_top(4);
  store.compact(3);
  EXPECT_EQ(store.screen_top(), 3);
  EXPECT_EQ(store.view_top(), 1);
  EXPECT_EQ(store.oldest_line(), 0);
  EXPECT_EQ(marks(0, 4), "defgh");
  EXPECT_TRUE(store.invariants_hold());
}

TEST_F(ScreenRowsTest, AlternateRowsAreExchangedNotCopied) {
  make(2, 4, 1);
  store.swap_alternate_rows();
  EXPECT_EQ(marks(0, 2), "  c");  // the alternate rows start blank
  store.screen_line(0)[0] = ATTR_DEFAULT | 'z';
  store.swap_alternate_rows();
  EXPECT_EQ(marks(0, 2), "abc");
  store.swap_alternate_rows();
  EXPECT_EQ(marks(0, 1), "z ");
  EXPECT_TRUE(store.invariants_hold());
}

TEST_F(ScreenRowsTest, ResizeKeepsTheNewestRowsAtTheBottom) {
  make(3, 4, 2);  // rows a-e, screen c-e
  store.advance_screen(2);
  store.resize(2, 6, 1, CELL_BLANK);
  EXPECT_EQ(store.screen_top(), 1);
  EXPECT_EQ(marks(0, 2), "cde");
  EXPECT_EQ(store.view_top(), store.screen_top());
  EXPECT_TRUE(store.invariants_hold());
}

TEST_F(ScreenRowsTest, ResizeToAnotherWidthDropsTheWrappedFlagButKeepsTheLineSize) {
  make(1, 4, 0);
  Cell& end = store.line(0)[4];
  end |= ATTR_WRAPPED | (Cell{LINE_DOUBLE_WIDTH} << ATTR_LINE_SIZE_SHIFT);
  store.resize(1, 4, 0, CELL_BLANK);  // same width: both kept
  EXPECT_TRUE(store.row_wrapped(0));
  store.resize(1, 5, 0, CELL_BLANK);
  EXPECT_FALSE(store.row_wrapped(0));
  EXPECT_EQ(cell_line_size(store.row_cells(0)[5]), LINE_DOUBLE_WIDTH);
}

// Rows hold memory only once written: a long scrollback that received a
// few rows costs those rows, unwritten rows read blank, and rows written
// before a resize come through it.
TEST_F(ScreenRowsTest, RowsAreAllocatedAsTheyAreWritten) {
  store.resize(4, 80, 1000000, CELL_BLANK);
  EXPECT_EQ(store.allocated_rows(), 0u);
  EXPECT_EQ(store.row_cells(500000)[3], CELL_BLANK);
  store.line(0)[0] = ATTR_DEFAULT | 'x';
  store.line(3)[0] = ATTR_DEFAULT | 'y';
  store.advance_screen(300);
  store.screen_line(0)[0] = ATTR_DEFAULT | 'z';
  EXPECT_LE(store.allocated_rows(), 2u * 64u);
  EXPECT_EQ(store.row_cells(1)[0], CELL_BLANK);  // allocated beside a written row, never written
  EXPECT_TRUE(store.invariants_hold());
  store.resize(4, 80, 600, CELL_BLANK);
  EXPECT_EQ(cell_char(store.screen_line(3)[0]), ' ');
  EXPECT_EQ(cell_char(store.screen_line(0)[0]), 'z');
  EXPECT_EQ(cell_char(store.row_cells(store.screen_top() - 297)[0]), 'y');
  EXPECT_EQ(cell_char(store.row_cells(store.screen_top() - 300)[0]), 'x');
  EXPECT_TRUE(store.invariants_hold());
}

}  // namespace
}  // namespace zelbar::testing
