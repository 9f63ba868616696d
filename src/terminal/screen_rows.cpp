/*
 * Stores terminal rows and scrolls them by permuting row_map_, whose entries name physical rows in
 * lazily allocated blocks. resize() builds a fresh map and copies the newest rows over; after
 * that, advance_screen() moves the live screen down the store, and compact() shifts everything
 * back once the caller runs short of room. rotate_rows() does the index work for both compact()
 * and scroll_band(). All of them must keep oldest_ <= view_top_ <= screen_top_ <= scrollback_,
 * which invariants_hold() checks.
 */
#include "terminal/screen_rows.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "terminal/cell_runs.h"

namespace zelbar {

// The -1 sizes mark the store as empty; resize() then has nothing to copy.
void ScreenRows::clear() {
  blocks_.clear();
  blank_row_.clear();
  row_map_.clear();
  alt_rows_.clear();
  rows_ = cols_ = -1;
  screen_top_ = oldest_ = view_top_ = 0;
}

// The swap leaves this object freshly constructed while old keeps the previous rows readable until
// the copy is done. Alternate screen rows are not carried over.
void ScreenRows::resize(int rows, int cols, int scrollback, Cell blank) {
  ScreenRows old;
  std::swap(old, *this);

  rows_ = rows;
  cols_ = cols;
  scrollback_ = scrollback;
  blank_ = blank;
  blank_row_.assign(static_cast<std::size_t>(stride()), blank);
  const int logical = total_rows();
  // The alternate screen's rows live in the same pool, after the logical rows.
  const int physical = logical + rows_;
  // Rounded up, so 150 physical rows get (150 + 63) / 64 = 3 blocks, all null until line() first
  // touches them.
  blocks_.resize(static_cast<std::size_t>((physical + kBlockRows - 1) / kBlockRows));
  row_map_.resize(logical);
  for (int r = 0; r < logical; ++r) row_map_[r] = r;
  alt_rows_.resize(rows_);
  for (int r = 0; r < rows_; ++r) alt_rows_[r] = logical + r;

  screen_top_ = 0;
  if (old.rows_ > 0) copy_kept_rows(old);
  oldest_ = 0;
  view_top_ = screen_top_;
}

void ScreenRows::allocate(Block& block) {
  const std::size_t count = static_cast<std::size_t>(kBlockRows) * static_cast<std::size_t>(stride());
  block = std::make_unique_for_overwrite<Cell[]>(count);
  // The new memory is uninitialised, and neighbouring rows become readable along with the one
  // requested, so the whole block must turn blank.
  fill_cells(block.get(), count, blank_);
}

std::size_t ScreenRows::allocated_rows() const {
  std::size_t n = 0;
  for (const Block& block : blocks_) n += block ? kBlockRows : 0;
  return n;
}

void ScreenRows::copy_kept_rows(const ScreenRows& old) {
  // With 24 old rows, 100 rows of history and a new height of 30, kept is 124 if the scrollback
  // allows it, and the screen starts at row 94. With no history kept is 24, and the copy starts at
  // new row 6.
  const int kept = std::min(old.rows_ + (old.screen_top_ - old.oldest_), rows_ + scrollback_);
  screen_top_ = kept < rows_ ? 0 : kept - rows_;
  const int first_new = kept < rows_ ? rows_ - kept : 0;
  const int first_old = old.screen_top_ + old.rows_ - kept;
  const int width = std::min(old.cols_, cols_);
  for (int i = 0; i < kept; ++i) {
    const Cell* from = old.row_cells(first_old + i);
    Cell* to = line(first_new + i);
    std::copy(from, from + width, to);
    // A row that changes width no longer wraps where it did.
    const Cell old_end = from[old.cols_];
    to[cols_] = old.cols_ == cols_ ? old_end : (to[cols_] & ~ATTR_LINE_SIZE) | (old_end & ATTR_LINE_SIZE);
  }
}

// Without the end cell, the row keeps its line size and wrapped flag.
void ScreenRows::fill_line(int row, Cell value, bool with_end_cell) {
  fill_cells(line(row), static_cast<std::size_t>(cols_ + (with_end_cell ? 1 : 0)), value);
}

bool ScreenRows::view_to_bottom() {
  if (view_top_ == screen_top_) return false;
  view_top_ = screen_top_;
  return true;
}

void ScreenRows::advance_screen(int n) {
  // Must be sampled before screen_top_ changes. The caller makes sure that screen_top_ + n stays
  // within scrollback_.
  const bool view_follows = view_top_ == screen_top_;
  screen_top_ += n;
  if (view_follows) view_top_ = screen_top_;
}

// The caller then scrolls the band from the new oldest_ up by n. At 0 there is no room left, so
// that scroll discards the top rows.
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
  // Comes last, since the test above compares the view with the old screen_top_. k must not exceed
  // screen_top_.
  screen_top_ -= k;
}

// Through a scratch copy of the rows that wrap round.
void ScreenRows::rotate_rows(int first_row, int last_row, int n) {
  // A downward turn is expressed as the matching upward one: n = -1 over 5 rows becomes a shift of
  // 4. Only the smaller part goes through the scratch vector, here the last index, and memmove
  // copes with the overlap.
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
  // The rows that wrap round still hold old content, hence the fills below. When n equals the
  // height the rotation does nothing and every row is blanked.
  rotate_rows(first_row, last_row, n);
  if (n > 0) {
    for (int r = last_row - n + 1; r <= last_row; ++r) fill_line(r, blank, true);
  } else {
    for (int r = first_row; r < first_row - n; ++r) fill_line(r, blank, true);
  }
  // A view at the bottom stays with the live screen. One scrolled back moves by n, but not above
  // the oldest kept row or below the screen top.
  if (view_top_ != screen_top_ && view_top_ >= first_row && view_top_ <= last_row) {
    view_top_ = std::clamp(view_top_ - n, std::max(first_row, oldest_), std::min(last_row, screen_top_));
  }
}

// A second call with the same screen_top_ undoes the first; the scrollback's entries are not
// touched.
void ScreenRows::swap_alternate_rows() {
  for (int y = 0; y < rows_; ++y) std::swap(row_map_[screen_top_ + y], alt_rows_[y]);
}

bool ScreenRows::invariants_hold() const {
  if (rows_ == -1) return cols_ == -1 && blocks_.empty();
  if (rows_ < 1 || cols_ < 1 || scrollback_ < 0) return false;
  const int logical = total_rows();
  if (static_cast<int>(row_map_.size()) != logical || static_cast<int>(alt_rows_.size()) != rows_) return false;
  if (blocks_.size() != static_cast<std::size_t>((logical + rows_ + kBlockRows - 1) / kBlockRows)) return false;
  if (blank_row_.size() != static_cast<std::size_t>(stride())) return false;
  // Every physical row belongs to exactly one logical or alternate row.
  std::vector<char> seen(logical + rows_, 0);
  // Rejects out-of-range and repeated rows. As the two maps together have as many entries as there
  // are physical rows, passing means that none is lost.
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
