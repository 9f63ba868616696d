// The split of a scrolled-back window, page steps and wheel notches.
#include <gtest/gtest.h>

#include "frontend/split_view.h"

namespace zelbar {
namespace {

TEST(SplitView, LayoutByScreenSizeAndCursor) {
  struct Case {
    int rows;
    bool scrolled_back;
    int cursor_y;
    SplitLayout expected;
  };
  const Case cases[] = {
      {24, false, 23, {}},                  // at the bottom: no split
      {24, true, 23, {true, 16, 8, 16}},    // a third below, ending at the cursor's row
      {24, true, 3, {true, 16, 8, 0}},      // a cursor high up stays in the live part
      {24, true, 12, {true, 16, 8, 5}},
      {12, true, 11, {true, 7, 5, 7}},      // never fewer than five live rows
      {7, true, 6, {true, 2, 5, 2}},
      {6, true, 5, {}},                     // too small to keep two reading rows
      {60, true, 59, {true, 40, 20, 40}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(split_layout(c.rows, c.scrolled_back, c.cursor_y), c.expected)
        << c.rows << " rows, cursor " << c.cursor_y;
  }
}

// 24 rows split into 16 reading rows and 8 live ones showing screen rows
// 10 ... 17: where a pointer's cell lands in the part its press picked.
TEST(SplitView, PointerCellsStayInThePartThePressPicked) {
  const SplitLayout split{true, 16, 8, 10};
  struct Case {
    SplitPart part;
    int column, window_row;
    PartCell expected;
  };
  const Case cases[] = {
      {SplitPart::READING, 3, 4, {3, 4}},
      {SplitPart::READING, 3, 20, {3, 15}},    // dragged into the live rows: the last reading row
      {SplitPart::READING, -1, -2, {-1, -2}},  // above the window: the terminal clamps
      {SplitPart::LIVE, 3, 16, {3, 10}},       // the live part counts screen rows
      {SplitPart::LIVE, 5, 23, {5, 17}},
      {SplitPart::LIVE, 5, 30, {5, 17}},       // below the window: the last live row
      {SplitPart::LIVE, 7, 2, {7, 10}},        // dragged up into the reading rows: the first live row
      {SplitPart::LIVE, -1, 17, {-1, 11}},     // left of a row: the end of the row above, still live
      {SplitPart::LIVE, -1, 16, {0, 10}},      // ... but not of the hidden row above the pane
  };
  for (const Case& c : cases) {
    EXPECT_EQ(part_cell(split, c.part, c.column, c.window_row), c.expected)
        << "part " << static_cast<int>(c.part) << " at " << c.column << "," << c.window_row;
  }
  EXPECT_EQ(split_part_at(split, 15), SplitPart::READING);
  EXPECT_EQ(split_part_at(split, 16), SplitPart::LIVE);
  // Closed, every row is the view's, whatever part was picked.
  EXPECT_EQ(split_part_at(SplitLayout{}, 20), SplitPart::READING);
  EXPECT_EQ(part_cell(SplitLayout{}, SplitPart::LIVE, 4, 20), (PartCell{4, 20}));
}

TEST(SplitView, PageStepKeepsOneRowOfContext) {
  EXPECT_EQ(page_step(24), 15);  // 16 reading rows
  EXPECT_EQ(page_step(6), 5);    // no split: the whole screen
  EXPECT_EQ(page_step(1), 1);
}

TEST(SplitView, WheelNotchesAddUpFromParts) {
  WheelAccumulator wheel;
  EXPECT_EQ(wheel.add(60), 0);
  EXPECT_EQ(wheel.add(60), 1);
  EXPECT_EQ(wheel.add(-240), -2);
  EXPECT_EQ(wheel.add(-100), 0);
  EXPECT_EQ(wheel.add(100), 0);  // back where it began, nothing left over
  EXPECT_EQ(wheel.add(120), 1);
}

TEST(SplitView, WheelRowsByLinesOrPages) {
  EXPECT_EQ(wheel_scroll_rows(1, false, 3, 24), -3);  // away from the user: back
  EXPECT_EQ(wheel_scroll_rows(-2, false, 3, 24), 6);
  EXPECT_EQ(wheel_scroll_rows(1, true, 3, 24), -15);
  EXPECT_EQ(wheel_scroll_rows(1, false, 0, 24), -1);
}

}  // namespace
}  // namespace zelbar
