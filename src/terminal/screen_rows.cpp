#include "terminal/screen_rows.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "terminal/cell_runs.h"

namespace zelbar {

void ScreenRows::clear() {
  cells_.clear();
  row_map_.clear();
  alt_rows_.clear();
  rows_ = cols_ = -1;
  screen_top_ = oldest_ = view_top_ = 0;
}

void ScreenRows::resize(int rows, int cols, int scrollback, Cell blank) {
  const int old_rows = rows_, old_cols = cols_;
  const int old_screen_top = screen_top_, old_oldest = oldest_;
  std::vector<Cell> old_cells = std::move(cells_);
  std::vector<int> old_map = std::move(row_map_);

  rows_ = rows;
  cols_ = cols;
  scrollback_ = scrollback;
  const int logical = total_rows();
  // The alternate screen's rows live in the same pool, after the logical rows.
  cells_.assign(static_cast<std::size_t>(logical + rows_) * stride(), blank);
  row_map_.resize(logical);
  for (int r = 0; r < logical; ++r) row_map_[r] = r;
  alt_rows_.resize(rows_);
  for (int r = 0; r < rows_; ++r) alt_rows_[r] = logical + r;

  screen_top_ = 0;
  if (old_rows > 0) copy_kept_rows(old_cells, old_map, old_rows, old_cols, old_screen_top, old_oldest);
  oldest_ = 0;
  view_top_ = screen_top_;
}

void ScreenRows::copy_kept_rows(const std::vector<Cell>& old_cells, const std::vector<int>& old_map,
                                int old_rows, int old_cols, int old_screen_top, int old_oldest) {
  const int kept = std::min(old_rows + (old_screen_top - old_oldest), rows_ + scrollback_);
  screen_top_ = kept < rows_ ? 0 : kept - rows_;
  const int first_new = kept < rows_ ? rows_ - kept : 0;
  const int first_old = old_screen_top + old_rows - kept;
  const int width = std::min(old_cols, cols_);
  const std::size_t old_stride = static_cast<std::size_t>(old_cols) + 1;
  for (int i = 0; i < kept; ++i) {
    const Cell* from = &old_cells[static_cast<std::size_t>(old_map[first_old + i]) * old_stride];
    Cell* to = line(first_new + i);
    std::copy(from, from + width, to);
    // A row that changes width no longer wraps where it did.
    const Cell old_end = from[old_cols];
    to[cols_] = old_cols == cols_ ? old_end : (to[cols_] & ~ATTR_LINE_SIZE) | (old_end & ATTR_LINE_SIZE);
  }
}

void ScreenRows::fill_line(int row, Cell value, bool with_end_cell) {
  fill_cells(line(row), static_cast<std::size_t>(cols_ + (with_end_cell ? 1 : 0)), value);
}

bool ScreenRows::view_to_bottom() {
  if (view_top_ == screen_top_) return false;
  view_top_ = screen_top_;
  return true;
}

void ScreenRows::advance_screen(int n) {
  const bool view_follows = view_top_ == screen_top_;
  screen_top_ += n;
  if (view_follows) view_top_ = screen_top_;
}

void ScreenRows::give_up_oldest(int n) { oldest_ = std::max(oldest_ - n, 0); }

// The rows freed at the end lie below the screen, where nothing reads
// them: every row is blanked or overwritten as the screen moves onto it, so
// they are not cleared here.
void ScreenRows::compact(int k) {
  rotate_rows(0, total_rows() - 1, k);
  oldest_ = std::max(oldest_ - k, 0);
  if (view_top_ == screen_top_) {
    view_top_ -= k;
  } else {
    view_top_ = std::max(view_top_ - k, oldest_);
  }
  screen_top_ -= k;
}

// Through a scratch copy of the rows that wrap round.
void ScreenRows::rotate_rows(int first_row, int last_row, int n) {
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

void ScreenRows::scroll_band(int first_row, int last_row, int n, Cell blank) {
  const int height = last_row - first_row + 1;
  n = std::clamp(n, -height, height);
  rotate_rows(first_row, last_row, n);
  if (n > 0) {
    for (int r = last_row - n + 1; r <= last_row; ++r) fill_line(r, blank, true);
  } else {
    for (int r = first_row; r < first_row - n; ++r) fill_line(r, blank, true);
  }
  if (view_top_ != screen_top_ && view_top_ >= first_row && view_top_ <= last_row) {
    view_top_ = std::clamp(view_top_ - n, std::max(first_row, oldest_), std::min(last_row, screen_top_));
  }
}

void ScreenRows::swap_alternate_rows() {
  for (int y = 0; y < rows_; ++y) std::swap(row_map_[screen_top_ + y], alt_rows_[y]);
}

bool ScreenRows::invariants_hold() const {
  if (rows_ == -1) return cols_ == -1 && cells_.empty();
  if (rows_ < 1 || cols_ < 1 || scrollback_ < 0) return false;
  const int logical = total_rows();
  if (static_cast<int>(row_map_.size()) != logical || static_cast<int>(alt_rows_.size()) != rows_) return false;
  if (cells_.size() != static_cast<std::size_t>(logical + rows_) * stride()) return false;
  // Every physical row belongs to exactly one logical or alternate row.
  std::vector<char> seen(logical + rows_, 0);
  auto mark = [&](int physical) {
    if (physical < 0 || physical >= logical + rows_ || seen[physical]) return false;
    seen[physical] = 1;
    return true;
  };
  for (int r : row_map_)
    if (!mark(r)) return false;
  for (int r : alt_rows_)
    if (!mark(r)) return false;
  return 0 <= oldest_ && oldest_ <= view_top_ && view_top_ <= screen_top_ && screen_top_ <= scrollback_;
}

}  // namespace zelbar
