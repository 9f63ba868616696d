/*
 * Divides a scrolled-back window into two parts and maps pointer cells and wheel turns onto rows.
 * split_layout's result feeds split_part_at and part_cell, which treat a closed layout as one
 * undivided view. page_step takes the reading height from it, and wheel_scroll_rows uses page_step
 * for whole pages.
 */
#include "frontend/split_view.h"

#include <algorithm>

namespace zelbar {

namespace {

int live_rows_for(int rows) { return std::max(kMinLiveRows, (rows + 2) / 3); }

}  // namespace

SplitLayout split_layout(int rows, bool scrolled_back, int cursor_y) {
  SplitLayout layout;
  const int live = live_rows_for(rows);
  if (!scrolled_back || rows - live < 2) return layout;
  layout.open = true;
  layout.live_rows = live;
  layout.reading_rows = rows - live;
  // Of 24 rows 8 are live: cursor row 20 gives 13, so rows 13 to 20 show; cursor row 3 gives 0.
  layout.live_first = std::clamp(cursor_y - live + 1, 0, rows - live);
  return layout;
}

SplitPart split_part_at(const SplitLayout& layout, int window_row) {
  return layout.open && window_row >= layout.reading_rows ? SplitPart::LIVE : SplitPart::READING;
}

PartCell part_cell(const SplitLayout& layout, SplitPart part, int column, int window_row) {
  if (!layout.open) return {column, window_row};
  if (part == SplitPart::READING) return {column, std::min(window_row, layout.reading_rows - 1)};
  const int row = std::clamp(window_row - layout.reading_rows, 0, layout.live_rows - 1);
  // Left of the pane's first row is its start, not the end of the hidden
  // row above it.
  if (row == 0 && column < 0) column = 0;
  return {column, layout.live_first + row};
}

int page_step(int rows) {
  // The cursor row affects only live_first, which is not used here.
  SplitLayout split = split_layout(rows, true, rows - 1);
  int shown = split.open ? split.reading_rows : rows;
  return std::max(1, shown - 1);
}

int WheelAccumulator::add(int angle_delta) {
  rest_ += angle_delta;
  int notches = rest_ / 120;
  // Division truncates towards zero, so -180 yields -1 and leaves -60 for the next turn.
  rest_ -= notches * 120;
  return notches;
}

int wheel_scroll_rows(int notches, bool pages, int lines_per_notch, int rows) {
  int per_notch = pages ? page_step(rows) : std::max(1, lines_per_notch);
  // A wheel turned away from the user (positive) scrolls back.
  return -notches * per_notch;
}

}  // namespace zelbar
