// Moving rows: scrolling a band of the screen, the live screen moving
// forward into the scrollback, and the compaction of the row store when its
// end is reached. Rows move by their indices; only vacated rows are written.
#include <algorithm>

#include "terminal/terminal.h"

namespace zelbar {

void Terminal::scroll_rows(RowSpan band, int n, ScrollSave save) {
  if (rows() <= 0 || n == 0) return;
  const int top = std::max(band.top, 0);
  const int bottom = std::min(band.bottom, rows() - 1);
  if (top > bottom) return;
  const int height = bottom - top + 1;
  n = std::clamp(n, -height, height);
  if (n > 0 && top == 0 && !alt_screen_active_ && save == ScrollSave::KEEP && scroll_into_scrollback(bottom, n))
    return;
  scroll_band(screen_top() + top, screen_top() + bottom, n);
}

// A band from the top row up to bottom. Returns false when the band must
// simply be scrolled instead.
bool Terminal::scroll_into_scrollback(int bottom, int n) {
  const bool bottom_is_last = bottom == rows() - 1;
  if (screen_top() + n > scrollback_lines()) {
    // A tenth of the array at once, but never more than the scrollback
    // holds: the screen itself must not move past the start.
    const int k = std::min((scrollback_lines() + rows()) / 10, screen_top());
    if (bottom_is_last && k > 0 && k < scrollback_lines() - 1) compact_row_store(k);
    if (screen_top() + n > scrollback_lines()) {
      if (scrollback_lines() > 400) return false;
      // Make room by giving up the oldest kept rows: the history and the
      // band's top rows move up together.
      screen_.give_up_oldest(n);
      report_scrollbar();
      scroll_band(oldest_line(), screen_top() + bottom, n);
      return true;
    }
  }
  screen_.advance_screen(n);
  if (bottom_is_last) {
    for (int r = screen_top() + rows() - n; r < screen_top() + rows(); ++r) fill_line(r, blank_cell_, true);
  }
  report_scrollbar();
  if (!bottom_is_last) scroll_rows({bottom - n + 1, rows() - 1}, -n, ScrollSave::DISCARD);
  return true;
}

// The row store moves k rows towards its start; a selection moves along,
// or goes when it would leave the kept rows.
void Terminal::compact_row_store(int k) {
  screen_.compact(k);
  if (selection_state_ != SelectionState::NONE) {
    const int shift = k * stride();
    if (selection_start_ - shift < oldest_line() * stride()) {
      clear_selection();
    } else {
      selection_start_ -= shift;
      selection_end_ -= shift;
      selection_anchor_ = std::max(selection_anchor_ - shift, 0);
    }
  }
}

// Rows first_row ... last_row of the row store move up by n (down for
// n < 0); the rows they leave become blank.
void Terminal::scroll_band(int first_row, int last_row, int n) {
  const int height = last_row - first_row + 1;
  n = std::clamp(n, -height, height);
  if (n == 0) return;
  screen_.scroll_band(first_row, last_row, n, blank_cell_);
  move_selection_with_rows(first_row, last_row, n);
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
  } else if (cursor_.y < rows() - 1) {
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
