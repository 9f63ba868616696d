// Moving rows: scrolling a band of the screen, the live screen moving
// forward into the scrollback, and the compaction of the row store when its
// end is reached. Rows move by their indices; only vacated rows are written.
#include <algorithm>
#include <cstring>

#include "terminal/terminal.h"

namespace zelbar {

void Terminal::scroll_rows(RowSpan band, int n, ScrollSave save) {
  if (rows_ <= 0 || n == 0) return;
  const int top = std::max(band.top, 0);
  const int bottom = std::min(band.bottom, rows_ - 1);
  if (top > bottom) return;
  const int height = bottom - top + 1;
  n = std::clamp(n, -height, height);
  if (n > 0 && top == 0 && !alt_screen_active_ && save == ScrollSave::KEEP && scroll_into_scrollback(top, bottom, n))
    return;
  scroll_band(screen_top_ + top, screen_top_ + bottom, n);
}

// Returns false when the band must simply be scrolled instead.
bool Terminal::scroll_into_scrollback(int top, int bottom, int n) {
  const bool bottom_is_last = bottom == rows_ - 1;
  if (screen_top_ + n > scrollback_lines_) {
    // A tenth of the array at once, but never more than the scrollback
    // holds: the screen itself must not move past the start.
    const int k = std::min((scrollback_lines_ + rows_) / 10, screen_top_);
    if (bottom_is_last && k > 0 && k < scrollback_lines_ - 1) compact_row_store(k);
    if (screen_top_ + n > scrollback_lines_) {
      if (scrollback_lines_ > 400) return false;
      // Make room by giving up the oldest kept rows: the history and the
      // band's top rows move up together.
      oldest_line_ = std::max(oldest_line_ - n, 0);
      report_scrollbar();
      scroll_band(oldest_line_, screen_top_ + bottom, n);
      return true;
    }
  }
  const bool view_follows = view_top_ == screen_top_;
  screen_top_ += n;
  if (view_follows) view_top_ = screen_top_;
  if (bottom_is_last) {
    for (int r = screen_top_ + rows_ - n; r < screen_top_ + rows_; ++r) fill_line(r, blank_cell_, true);
  }
  report_scrollbar();
  if (!bottom_is_last) scroll_rows({bottom - n + 1, rows_ - 1}, -n, ScrollSave::DISCARD);
  return true;
}

// Everything moves k rows towards the start of the row store; the k rows
// pushed past the start are dropped. The rows freed at the end lie below
// the screen, where nothing reads them: every row is blanked or overwritten
// as the screen moves onto it, so they are not cleared here.
void Terminal::compact_row_store(int k) {
  rotate_rows(0, total_rows() - 1, k);
  oldest_line_ = std::max(oldest_line_ - k, 0);
  if (view_top_ == screen_top_) {
    view_top_ -= k;
  } else {
    view_top_ = std::max(view_top_ - k, oldest_line_);
  }
  screen_top_ -= k;
  if (selection_state_ != SelectionState::NONE) {
    const int shift = k * stride();
    if (selection_start_ - shift < oldest_line_ * stride()) {
      clear_selection();
    } else {
      selection_start_ -= shift;
      selection_end_ -= shift;
      selection_anchor_ = std::max(selection_anchor_ - shift, 0);
    }
  }
}

// Rows first_row ... last_row of the row map turn by n places (n > 0:
// towards the start), through a scratch copy of the rows that wrap round.
void Terminal::rotate_rows(int first_row, int last_row, int n) {
  const int height = last_row - first_row + 1;
  const int shift = n > 0 ? n : height + n;
  if (shift <= 0 || shift >= height) return;
  int* rows = row_map_.data() + first_row;
  if (shift <= height / 2) {
    rotate_scratch_.assign(rows, rows + shift);
    std::memmove(rows, rows + shift, sizeof(int) * (height - shift));
    std::copy(rotate_scratch_.begin(), rotate_scratch_.end(), rows + height - shift);
  } else {
    rotate_scratch_.assign(rows + shift, rows + height);
    std::memmove(rows + height - shift, rows, sizeof(int) * shift);
    std::copy(rotate_scratch_.begin(), rotate_scratch_.end(), rows);
  }
}

// Rows first_row ... last_row of the row store move up by n (down for
// n < 0); the rows they leave become blank.
void Terminal::scroll_band(int first_row, int last_row, int n) {
  const int height = last_row - first_row + 1;
  n = std::clamp(n, -height, height);
  if (n == 0) return;
  rotate_rows(first_row, last_row, n);
  if (n > 0) {
    for (int r = last_row - n + 1; r <= last_row; ++r) fill_line(r, blank_cell_, true);
  } else {
    for (int r = first_row; r < first_row - n; ++r) fill_line(r, blank_cell_, true);
  }
  move_selection_with_rows(first_row, last_row, n);
  if (view_top_ != screen_top_ && view_top_ >= first_row && view_top_ <= last_row) {
    view_top_ = std::clamp(view_top_ - n, std::max(first_row, oldest_line_), std::min(last_row, screen_top_));
  }
}

// Selection end points strictly inside the moved rows follow their content,
// kept within those rows.
void Terminal::move_selection_with_rows(int first_row, int last_row, int n) {
  if (selection_state_ == SelectionState::NONE) return;
  const int low = first_row * stride();
  const int high = (last_row + 1) * stride();
  const int shift = n * stride();
  // Cells stay on a cell of the rows; the exclusive end may reach past them.
  auto follow = [&](int& p, int most) {
    if (p > low && p < high) p = std::clamp(p - shift, low, most);
  };
  follow(selection_start_, high - 1);
  follow(selection_end_, high);
  follow(selection_anchor_, high - 1);
  if (selection_end_ < selection_start_) selection_end_ = selection_start_;
}

void Terminal::index_down() {
  if (cursor_.y == margins_.bottom) {
    scroll_rows(margins_, 1, ScrollSave::KEEP);
  } else if (cursor_.y < rows_ - 1) {
    ++cursor_.y;
  }
  wrap_pending_ = false;
}

void Terminal::reverse_index() {
  if (cursor_.y == margins_.top) {
    scroll_rows(margins_, -1, ScrollSave::KEEP);
  } else if (cursor_.y > 0) {
    --cursor_.y;
  }
  wrap_pending_ = false;
}

}  // namespace zelbar
