// The screen model: size and row store, cursor, erasing and editing of
// cells, saved cursor, the alternate screen and the power-on state.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "terminal/cell_runs.h"
#include "terminal/terminal.h"

namespace zelbar {

namespace {

// Limits that keep every linear cell position inside an int and the
// allocations sane whatever the window or the settings ask for.
constexpr int kMaxSide = 8192;
constexpr std::int64_t kMaxPoolCells = std::int64_t{1} << 27;

int clamp_int(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

Terminal::Terminal(Platform& platform, const SessionConfig& config, TerminalHost& host)
    : platform_(platform), config_(config), host_(host) {
  terminal_init();
}

void Terminal::terminal_init() {
  cells_.clear();
  row_map_.clear();
  alt_.rows.clear();
  shown_cells_.clear();
  wanted_cells_.clear();
  tab_stops_.clear();
  rows_ = cols_ = -1;
  screen_top_ = oldest_line_ = view_top_ = 0;
  clear_selection();
  reset_state();
}

void Terminal::apply_mode_defaults() {
  text_blinks_ = config_.BlinkText != 0;
  origin_mode_ = alt_.origin_mode = config_.DECOriginMode != 0;
  auto_wrap_ = alt_.auto_wrap = config_.AutoWrapMode != 0;
  erase_with_background_ = config_.BCE != 0;
  app_keypad_ = config_.ApplicationKeypad != 0;
  app_cursor_keys_ = config_.ApplicationCursorKeys != 0;
  for (int i = 0; i < 256; ++i) word_class_[i] = static_cast<std::int16_t>(config_.Wordness[i]);
}

void Terminal::reset_state() {
  cursor_x_ = cursor_y_ = 0;
  saved_cursor_ = SavedCursor{};
  alt_.cursor_x = alt_.cursor_y = 0;
  top_margin_ = alt_.top_margin = 0;
  bottom_margin_ = alt_.bottom_margin = rows_ - 1;
  for (std::size_t x = 0; x < tab_stops_.size(); ++x) tab_stops_[x] = (x % 8 == 0) ? 1 : 0;
  apply_mode_defaults();
  current_attr_ = ATTR_DEFAULT;
  screen_insert_mode_ = alt_.insert_mode = false;
  wrap_pending_ = alt_.wrap_pending = false;
  active_charset_ = alt_.active_charset = 0;
  charset_designation_ = {CHARSET_ASCII, CHARSET_ASCII};
  reverse_video_ = false;
  cursor_visible_ = true;
  blank_cell_ = CELL_BLANK;
  if (rows_ > 0) {
    switch_screen(true);
    erase_area(false, true, true);
    switch_screen(false);
    erase_area(false, true, true);
  }
  alt_screen_active_ = false;
}

// --- Resize ----------------------------------------------------------------------------------------

void Terminal::terminal_resize(int new_rows, int new_cols, int new_scrollback) {
  new_rows = clamp_int(new_rows, 1, kMaxSide);
  new_cols = clamp_int(new_cols, 1, kMaxSide);
  const std::int64_t most_scrollback = kMaxPoolCells / (new_cols + 1) - 2 * std::int64_t{new_rows};
  new_scrollback = static_cast<int>(std::clamp<std::int64_t>(new_scrollback, 0, most_scrollback));
  if (new_rows == rows_ && new_cols == cols_ && new_scrollback == scrollback_lines_) return;

  clear_selection();
  const bool was_alternate = alt_screen_active_;
  switch_screen(false);
  top_margin_ = alt_.top_margin = 0;
  bottom_margin_ = alt_.bottom_margin = new_rows - 1;

  const int old_rows = rows_, old_cols = cols_;
  const int old_screen_top = screen_top_, old_oldest = oldest_line_;
  std::vector<Cell> old_cells = std::move(cells_);
  std::vector<int> old_map = std::move(row_map_);

  rows_ = new_rows;
  cols_ = new_cols;
  scrollback_lines_ = new_scrollback;
  const int logical = total_rows();
  cells_.assign(static_cast<std::size_t>(logical + rows_) * stride(), blank_cell_);
  row_map_.resize(logical);
  for (int r = 0; r < logical; ++r) row_map_[r] = r;
  alt_.rows.resize(rows_);
  for (int r = 0; r < rows_; ++r) alt_.rows[r] = logical + r;

  screen_top_ = 0;
  if (old_rows > 0) copy_kept_rows(old_cells, old_map, old_rows, old_cols, old_screen_top, old_oldest);
  oldest_line_ = 0;
  view_top_ = screen_top_;

  shown_cells_.assign(static_cast<std::size_t>(rows_) * stride(), ATTR_INVALID);
  wanted_cells_.assign(shown_cells_.size(), ATTR_INVALID);
  resize_tab_stops(old_cols);

  if (old_rows > 0) cursor_y_ += new_rows - old_rows;
  cursor_y_ = clamp_int(cursor_y_, 0, rows_ - 1);
  cursor_x_ = clamp_int(cursor_x_, 0, cols_ - 1);
  alt_.cursor_x = alt_.cursor_y = 0;
  wrap_pending_ = alt_.wrap_pending = false;
  clear_selection();
  if (was_alternate) switch_screen(true);
  report_scrollbar();
  terminal_refresh();
  host_.terminal_width_changed(cols_);
}

// The old scrollback and screen, newest rows kept, the last old screen row
// landing on the last new screen row.
void Terminal::copy_kept_rows(const std::vector<Cell>& old_cells, const std::vector<int>& old_map,
                              int old_rows, int old_cols, int old_screen_top, int old_oldest) {
  const int kept = std::min(old_rows + (old_screen_top - old_oldest), rows_ + scrollback_lines_);
  screen_top_ = kept < rows_ ? 0 : kept - rows_;
  const int first_new = kept < rows_ ? rows_ - kept : 0;
  const int first_old = old_screen_top + old_rows - kept;
  const int width = std::min(old_cols, cols_);
  const std::size_t old_stride = static_cast<std::size_t>(old_cols) + 1;
  for (int i = 0; i < kept; ++i) {
    const Cell* from = &old_cells[static_cast<std::size_t>(old_map[first_old + i]) * old_stride];
    Cell* to = line(first_new + i);
    std::copy(from, from + width, to);
    const Cell old_end = from[old_cols];
    to[cols_] = old_cols == cols_ ? old_end : (to[cols_] & ~ATTR_LINE_SIZE) | (old_end & ATTR_LINE_SIZE);
  }
}

void Terminal::resize_tab_stops(int old_cols) {
  tab_stops_.resize(cols_, 0);
  for (int x = std::max(old_cols, 0); x < cols_; ++x) tab_stops_[x] = (x % 8 == 0) ? 1 : 0;
}

void Terminal::terminal_clear_scrollback() {
  if (rows_ <= 0) return;
  oldest_line_ = view_top_ = screen_top_;
  report_scrollbar();
}

void Terminal::report_scrollbar() {
  if (rows_ <= 0) return;
  platform_.window_set_scrollbar(screen_top_ - oldest_line_ + rows_, view_top_ - oldest_line_, rows_);
}

void Terminal::view_to_bottom() {
  if (view_held_ || view_top_ == screen_top_) return;
  view_top_ = screen_top_;
  report_scrollbar();
}

// --- Cursor -------------------------------------------------------------------------------------------

void Terminal::place_cursor(int x, int y, int margin_rule) {
  if (rows_ <= 0) return;
  x = clamp_int(x, 0, cols_ - 1);
  if (margin_rule == 1) {
    if (cursor_y_ >= top_margin_ && y < top_margin_) y = top_margin_;
    if (cursor_y_ <= bottom_margin_ && y > bottom_margin_) y = bottom_margin_;
  } else if (margin_rule == 2) {
    if (y < top_margin_) y = top_margin_;
    if (y > bottom_margin_) y = bottom_margin_;
  }
  cursor_x_ = x;
  cursor_y_ = clamp_int(y, 0, rows_ - 1);
  wrap_pending_ = false;
}

void Terminal::terminal_move_cursor(int n) {
  if (rows_ <= 0) return;
  long long x = static_cast<long long>(cursor_x_) + n;
  int row = cursor_y_;
  if (x >= cols_) {
    x -= cols_;
    ++row;
  } else if (x < 0) {
    x += cols_;
    --row;
  }
  x = std::max(x, 0LL);
  if (row >= rows_) {
    scroll_rows(top_margin_, bottom_margin_, 1, true);
    row = rows_ - 1;
  }
  place_cursor(static_cast<int>(std::min<long long>(x, cols_)), row, 0);
}

void Terminal::cursor_save() {
  saved_cursor_ = {cursor_x_, cursor_y_, current_attr_, active_charset_,
                   charset_designation_[active_charset_]};
}

void Terminal::cursor_restore() {
  cursor_x_ = clamp_int(saved_cursor_.x, 0, std::max(cols_ - 1, 0));
  cursor_y_ = clamp_int(saved_cursor_.y, 0, std::max(rows_ - 1, 0));
  current_attr_ = saved_cursor_.attr;
  active_charset_ = saved_cursor_.active_charset;
  charset_designation_[active_charset_] = saved_cursor_.designation;
  if (erase_with_background_) blank_cell_ = (current_attr_ & ATTR_COLOURS) | 0x20;
}

// --- Cells ------------------------------------------------------------------------------------------------

void Terminal::fill_line(int row, Cell value, bool with_end_cell) {
  fill_cells(line(row), static_cast<std::size_t>(cols_ + (with_end_cell ? 1 : 0)), value);
}

void Terminal::erase_area(bool line_only, bool from_start, bool to_end) {
  if (rows_ <= 0) return;
  const int base = screen_top_ * stride();
  int first, last;  // screen-relative linear positions, [first, last)
  if (line_only) {
    const int row_start = cursor_y_ * stride();
    first = row_start + (from_start ? 0 : cursor_x_);
    last = row_start + (to_end ? cols_ : cursor_x_ + 1);
  } else {
    const int cursor = cursor_y_ * stride() + cursor_x_;
    first = from_start ? 0 : cursor;
    last = to_end ? rows_ * stride() : cursor + 1;
  }
  clear_selection_if_touched(base + first, base + last);
  if (!line_only && from_start && to_end) terminal_invalidate_all();
  for (int y = first / stride(); y < rows_ && y * stride() < last; ++y) {
    Cell* cells = screen_line(y);
    const int from = std::max(first - y * stride(), 0);
    const int to = std::min(last - y * stride(), stride());
    fill_cells(cells + from, static_cast<std::size_t>(to - from), blank_cell_);
  }
}

void Terminal::terminal_insert_cells(int n) {
  if (rows_ <= 0) return;
  const int count = n == INT32_MIN ? INT32_MAX : (n < 0 ? -n : n);
  const int pos = cursor_position();
  clear_selection_if_touched(pos, pos + std::min(count, 2 * stride()));
  Cell* row = screen_line(cursor_y_);
  const int x = cursor_x_;
  const int m = cols_ - x;
  if (n >= 0) {
    const int k = std::min(count, m);
    std::copy_backward(row + x, row + cols_ - k, row + cols_);
    fill_cells(row + x, static_cast<std::size_t>(k), blank_cell_);
  } else if (count <= m) {
    std::copy(row + x + count, row + cols_, row + x);
    fill_cells(row + cols_ - count, static_cast<std::size_t>(count), blank_cell_);
  } else {
    delete_cells_across(count);
  }
}

// Deleting more cells than the row holds takes the next row's cells along
// (the end cell between them keeps its flags); on the last row it stops at
// the last cell.
void Terminal::delete_cells_across(int count) {
  const int x = cursor_x_;
  const int m = cols_ - x;
  Cell* row = screen_line(cursor_y_);
  Cell* next = cursor_y_ + 1 < rows_ ? screen_line(cursor_y_ + 1) : nullptr;
  const int run = next ? m + cols_ : m;
  count = std::min(count, run);
  auto cell = [&](int i) -> Cell& { return i < m ? row[x + i] : next[i - m]; };
  for (int i = 0; i + count < run; ++i) cell(i) = cell(i + count);
  for (int i = run - count; i < run; ++i) cell(i) = blank_cell_;
}

// --- Screens -------------------------------------------------------------------------------------------

void Terminal::switch_screen(bool alternate) {
  if (alternate == alt_screen_active_) return;
  alt_screen_active_ = alternate;
  if (rows_ <= 0) return;
  for (int y = 0; y < rows_; ++y) std::swap(row_map_[screen_top_ + y], alt_.rows[y]);
  std::swap(cursor_x_, alt_.cursor_x);
  std::swap(cursor_y_, alt_.cursor_y);
  std::swap(top_margin_, alt_.top_margin);
  std::swap(bottom_margin_, alt_.bottom_margin);
  std::swap(origin_mode_, alt_.origin_mode);
  std::swap(auto_wrap_, alt_.auto_wrap);
  std::swap(wrap_pending_, alt_.wrap_pending);
  std::swap(screen_insert_mode_, alt_.insert_mode);
  std::swap(active_charset_, alt_.active_charset);
}

// --- Invariants ------------------------------------------------------------------------------------------

bool Terminal::invariants_hold() const {
  if (rows_ == -1) return cols_ == -1 && cells_.empty();
  if (rows_ < 1 || cols_ < 1 || scrollback_lines_ < 0) return false;
  const int logical = total_rows();
  if (static_cast<int>(row_map_.size()) != logical || static_cast<int>(alt_.rows.size()) != rows_) return false;
  if (cells_.size() != static_cast<std::size_t>(logical + rows_) * stride()) return false;
  std::vector<char> seen(logical + rows_, 0);
  auto mark = [&](int physical) {
    if (physical < 0 || physical >= logical + rows_ || seen[physical]) return false;
    seen[physical] = 1;
    return true;
  };
  for (int r : row_map_)
    if (!mark(r)) return false;
  for (int r : alt_.rows)
    if (!mark(r)) return false;
  if (!(0 <= oldest_line_ && oldest_line_ <= view_top_ && view_top_ <= screen_top_ &&
        screen_top_ <= scrollback_lines_))
    return false;
  auto cursor_ok = [&](int x, int y) { return 0 <= x && x < cols_ && 0 <= y && y < rows_; };
  auto margins_ok = [&](int top, int bottom) { return 0 <= top && top < bottom + (rows_ == 1) && bottom < rows_; };
  if (!cursor_ok(cursor_x_, cursor_y_) || !cursor_ok(alt_.cursor_x, alt_.cursor_y)) return false;
  if (!margins_ok(top_margin_, bottom_margin_) || !margins_ok(alt_.top_margin, alt_.bottom_margin))
    return false;
  if (static_cast<int>(tab_stops_.size()) != cols_) return false;
  if (shown_cells_.size() != static_cast<std::size_t>(rows_) * stride()) return false;
  const int limit = logical * stride();
  if (selection_start_ < 0 || selection_end_ > limit || selection_start_ > selection_end_) return false;
  if (selection_state_ != SelectionState::NONE && (selection_anchor_ < 0 || selection_anchor_ >= limit))
    return false;
  if (active_charset_ < 0 || active_charset_ > 1) return false;
  return osc_text_.size() <= kOscTextSize && device_attributes_answer_.size() <= kDeviceAttributesSize + 4;
}

}  // namespace zelbar
