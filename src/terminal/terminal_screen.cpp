// The screen model: size and row store, cursor, erasing and editing of
// cells, saved cursor, the alternate screen and the power-on state.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "settings/scrollback_limit.h"
#include "terminal/cell_runs.h"
#include "terminal/terminal.h"

namespace zelbar {

namespace {

// Limits that keep every linear cell position inside an int and the
// allocations sane whatever the window or the settings ask for.
constexpr int kMaxSide = kMostTerminalSide;

// With high below low this gives low, where std::clamp would be undefined.
int clamp_int(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

Terminal::Terminal(Platform& platform, const SessionConfig& config, TerminalHost& host)
    : platform_(platform), config_(config), host_(host) {
  terminal_init();
}

// Everything sized by rows and columns is emptied before reset_state runs, so its loop over the
// tab stops does nothing here; terminal_resize later builds the tab stops and the painted-cell
// buffers for the real size.
void Terminal::terminal_init() {
  screen_.clear();
  extras_.clear();
  shown_cells_.clear();
  wanted_cells_.clear();
  shown_rows_.clear();
  tab_stops_.clear();
  clear_selection();
  reset_state();
}

// Origin mode and auto wrap are kept per screen, so both the live value and the copy in alt_ are
// set; otherwise the next switch_screen would bring back the old mode.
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
  cursor_.x = cursor_.y = 0;
  saved_cursor_ = SavedCursor{};
  alt_.cursor.x = alt_.cursor.y = 0;
  margins_.top = alt_.margins.top = 0;
  margins_.bottom = alt_.margins.bottom = rows() - 1;
  for (std::size_t x = 0; x < tab_stops_.size(); ++x) tab_stops_[x] = (x % 8 == 0) ? 1 : 0;
  apply_mode_defaults();
  current_attr_ = ATTR_DEFAULT;
  screen_insert_mode_ = alt_.insert_mode = false;
  wrap_pending_ = alt_.wrap_pending = false;
  active_charset_ = alt_.active_charset = 0;
  charset_designation_ = {CHARSET_ASCII, CHARSET_ASCII};
  reverse_video_ = false;
  cursor_visible_ = true;
  // Must be set before the erasing below, which fills with blank_cell_; otherwise both screens
  // would keep the last background colour.
  blank_cell_ = CELL_BLANK;
  if (rows() > 0) {
    // Each screen is erased while it is the live one, since erase_area works only on the live
    // rows. Ending with the main screen leaves that one in view.
    switch_screen(true);
    erase_area(EraseScope::SCREEN, EraseExtent::ALL);
    switch_screen(false);
    erase_area(EraseScope::SCREEN, EraseExtent::ALL);
  }
  // Matters when there are no rows yet: the switches above were skipped, so the flag could still
  // be set.
  alt_screen_active_ = false;
}

// --- Resize ----------------------------------------------------------------------------------------

void Terminal::terminal_resize(int new_rows, int new_cols, int new_scrollback) {
  new_rows = clamp_int(new_rows, 1, kMaxSide);
  new_cols = clamp_int(new_cols, 1, kMaxSide);
  // The settings refuse more than this; a window made larger than the
  // session's size may still hold fewer lines.
  new_scrollback = std::clamp(new_scrollback, 0, most_scrollback_lines(new_rows, new_cols));
  if (new_rows == rows() && new_cols == cols() && new_scrollback == scrollback_lines()) return;

  clear_selection();
  const bool was_alternate = alt_screen_active_;
  // The main screen has to be live while the row store is resized and the cursor moved below; the
  // alternate one is swapped back in at the end.
  switch_screen(false);
  margins_.top = alt_.margins.top = 0;
  margins_.bottom = alt_.margins.bottom = new_rows - 1;

  // Read before the resize, which changes what rows() and cols() give; the tab stops and the
  // cursor shift need the old size.
  const int old_rows = rows(), old_cols = cols();
  screen_.resize(new_rows, new_cols, new_scrollback, blank_cell_);

  shown_cells_.assign(static_cast<std::size_t>(rows()) * stride(), ATTR_INVALID);
  wanted_cells_.assign(shown_cells_.size(), ATTR_INVALID);
  shown_rows_.assign(static_cast<std::size_t>(rows()), -1);
  resize_tab_stops(old_cols);

  // The cursor keeps its distance from the bottom row: going from 24 to 30 rows moves row 23 to
  // row 29. Going from 24 to 10 would put row 5 at -9, which the clamp turns into 0. The first
  // sizing has no old bottom to measure from.
  if (old_rows > 0) cursor_.y += new_rows - old_rows;
  cursor_.y = clamp_int(cursor_.y, 0, rows() - 1);
  cursor_.x = clamp_int(cursor_.x, 0, cols() - 1);
  // After the switch back below, a resize made on the alternate screen therefore leaves its cursor
  // at the top left.
  alt_.cursor.x = alt_.cursor.y = 0;
  wrap_pending_ = alt_.wrap_pending = false;
  clear_selection();
  if (was_alternate) switch_screen(true);
  report_scrollbar();
  terminal_refresh();
  host_.terminal_width_changed(cols());
}

// Surviving columns keep the stops they had and only new columns get the default of every eighth:
// widening from 80 to 100 adds 80, 88 and 96. Stops cut off by narrowing are lost.
void Terminal::resize_tab_stops(int old_cols) {
  tab_stops_.resize(cols(), 0);
  for (int x = std::max(old_cols, 0); x < cols(); ++x) tab_stops_[x] = (x % 8 == 0) ? 1 : 0;
}

void Terminal::terminal_clear_scrollback() {
  if (rows() <= 0) return;
  screen_.clear_scrollback();
  report_scrollbar();
}

void Terminal::report_scrollbar() {
  if (rows() <= 0) return;
  // Counted from the oldest line kept: with 100 lines scrolled off and 24 rows, the total is 124,
  // and a view at the bottom starts at 100.
  platform_.window_set_scrollbar(screen_top() - oldest_line() + rows(), view_top() - oldest_line(), rows());
}

void Terminal::view_to_bottom() {
  if (view_held_) return;
  if (screen_.view_to_bottom()) report_scrollbar();
}

// --- Cursor -------------------------------------------------------------------------------------------

void Terminal::place_cursor(CellPos to, CursorBounds bounds) {
  if (rows() <= 0) return;
  int y = to.y;
  switch (bounds) {
    case CursorBounds::SCREEN: break;
    // A margin stops only a cursor that has to cross it. With margins 5 to 10, a cursor on row 7
    // sent to row 2 stops at 5, while one already on row 3 may go up to 0 but stops at 10 on the
    // way down.
    case CursorBounds::MARGINS_IF_IN:
      if (cursor_.y >= margins_.top && y < margins_.top) y = margins_.top;
      if (cursor_.y <= margins_.bottom && y > margins_.bottom) y = margins_.bottom;
      break;
    case CursorBounds::MARGINS: y = std::clamp(y, margins_.top, margins_.bottom); break;
  }
  cursor_ = {clamp_int(to.x, 0, cols() - 1), clamp_int(y, 0, rows() - 1)};
  wrap_pending_ = false;
}

// Counted along the rows as the input line lays them out: a cursor waiting
// to wrap stands after the last cell of its row, and a long line may span
// many rows either way.
void Terminal::terminal_move_cursor(int n) {
  if (rows() <= 0 || n == 0) return;
  // With 80 columns, a cursor waiting to wrap in column 79 of row 2 counts as position 240, so
  // moving by 1 gives 241, row 3 column 1, and moving by -1 gives 239, back on column 79. The sum
  // is a long long so that a large n cannot overflow it.
  long long position = static_cast<long long>(cursor_.y) * cols() + cursor_.x + (wrap_pending_ ? 1 : 0) + n;
  position = std::max(position, 0LL);
  long long row = position / cols();
  const int x = static_cast<int>(position % cols());
  // Each row past the bottom scrolls the margins once, at most rows() times; whatever is left over
  // is cut to the last row below.
  for (int scrolled = 0; row >= rows() && scrolled < rows(); ++scrolled) {
    scroll_rows(margins_, 1, ScrollSave::KEEP);
    --row;
  }
  place_cursor({x, static_cast<int>(std::min<long long>(row, rows() - 1))}, CursorBounds::SCREEN);
}

// There is one saved cursor for both screens, as switch_screen does not swap it. Only the
// designation of the active character set is kept, not both.
void Terminal::cursor_save() {
  saved_cursor_ = {cursor_, current_attr_, active_charset_,
                   charset_designation_[active_charset_]};
}

void Terminal::cursor_restore() {
  // The window may have shrunk since the save. The inner max keeps the upper bound at 0 while
  // there are no rows.
  cursor_ = {clamp_int(saved_cursor_.at.x, 0, std::max(cols() - 1, 0)),
             clamp_int(saved_cursor_.at.y, 0, std::max(rows() - 1, 0))};
  current_attr_ = saved_cursor_.attr;
  active_charset_ = saved_cursor_.active_charset;
  // Uses the active set restored on the line before, so the designation returns to the slot it was
  // saved from.
  charset_designation_[active_charset_] = saved_cursor_.designation;
  if (erase_with_background_) blank_cell_ = (current_attr_ & ATTR_COLOURS) | 0x20;
}

// --- Cells ------------------------------------------------------------------------------------------------

void Terminal::erase_area(EraseScope scope, EraseExtent extent) {
  if (rows() <= 0) return;
  const bool line_only = scope == EraseScope::LINE;
  const bool from_start = extent == EraseExtent::FROM_START || extent == EraseExtent::ALL;
  const bool to_end = extent == EraseExtent::TO_END || extent == EraseExtent::ALL;
  // Positions step by stride(), which counts the end cell at index cols() that holds the line's
  // flags.
  const int base = screen_top() * stride();
  int first, last;  // screen-relative linear positions, [first, last)
  if (line_only) {
    const int row_start = cursor_.y * stride();
    first = row_start + (from_start ? 0 : cursor_.x);
    // Stops before the end cell, so erasing a line keeps its line size; the screen scope runs on
    // through the end cells and resets them.
    last = row_start + (to_end ? cols() : cursor_.x + 1);
  } else {
    const int cursor = cursor_.y * stride() + cursor_.x;
    first = from_start ? 0 : cursor;
    last = to_end ? rows() * stride() : cursor + 1;
  }
  clear_selection_if_touched(base + first, base + last);
  if (scope == EraseScope::SCREEN && extent == EraseExtent::ALL) terminal_invalidate_all();
  // With a stride of 81 and the cursor at column 10 of row 2, erasing to the end starts at 172:
  // row 2 is filled from cell 10, and the rows below from cell 0.
  for (int y = first / stride(); y < rows() && y * stride() < last; ++y) {
    Cell* cells = screen_line(y);
    const int from = std::max(first - y * stride(), 0);
    const int to = std::min(last - y * stride(), stride());
    fill_cells(cells + from, static_cast<std::size_t>(to - from), blank_cell_);
  }
}

// A positive n opens blank cells at the cursor and pushes the rest right, a negative one deletes.
// With 80 columns and the cursor in column 70, inserting 3 moves cells 70 to 76 to 73 to 79, drops
// the last three and blanks 70 to 72.
void Terminal::terminal_insert_cells(int n) {
  if (rows() <= 0) return;
  // INT32_MIN has no positive counterpart in an int, so it is taken as the largest count.
  const int count = n == INT32_MIN ? INT32_MAX : (n < 0 ? -n : n);
  const int pos = cursor_position();
  // The cap keeps the sum from overflowing for a huge count, yet still reaches over the next row,
  // which a deletion may change.
  clear_selection_if_touched(pos, pos + std::min(count, 2 * stride()));
  Cell* row = screen_line(cursor_.y);
  const int x = cursor_.x;
  const int m = cols() - x;
  if (n >= 0) {
    const int k = std::min(count, m);
    std::copy_backward(row + x, row + cols() - k, row + cols());
    fill_cells(row + x, static_cast<std::size_t>(k), blank_cell_);
  } else if (count <= m) {
    std::copy(row + x + count, row + cols(), row + x);
    fill_cells(row + cols() - count, static_cast<std::size_t>(count), blank_cell_);
  } else {
    delete_cells_across(count);
  }
}

// Deleting more cells than the row holds takes the next row's cells along
// (the end cell between them keeps its flags); on the last row it stops at
// the last cell.
void Terminal::delete_cells_across(int count) {
  const int x = cursor_.x;
  const int m = cols() - x;
  Cell* row = screen_line(cursor_.y);
  Cell* next = cursor_.y + 1 < rows() ? screen_line(cursor_.y + 1) : nullptr;
  const int run = next ? m + cols() : m;
  count = std::min(count, run);
  // Joins the two row tails into one index that skips the end cell. With 80 columns, the cursor at
  // 70 and count 15, cell 0 takes next[5], and next[65] to next[79] become blank. Without a next
  // row, i stays below m, so the null pointer is never indexed.
  auto cell = [&](int i) -> Cell& { return i < m ? row[x + i] : next[i - m]; };
  // Goes upward because each source lies ahead of its target and must be read before it is
  // overwritten.
  for (int i = 0; i + count < run; ++i) cell(i) = cell(i + count);
  for (int i = run - count; i < run; ++i) cell(i) = blank_cell_;
}

// --- Screens -------------------------------------------------------------------------------------------

void Terminal::switch_screen(bool alternate) {
  if (alternate == alt_screen_active_) return;
  alt_screen_active_ = alternate;
  // Without rows only the flag changes. terminal_resize remembers it, clears it, and makes the
  // real switch once the rows exist.
  if (rows() <= 0) return;
  screen_.swap_alternate_rows();
  std::swap(cursor_, alt_.cursor);
  std::swap(margins_, alt_.margins);
  std::swap(origin_mode_, alt_.origin_mode);
  std::swap(auto_wrap_, alt_.auto_wrap);
  std::swap(wrap_pending_, alt_.wrap_pending);
  std::swap(screen_insert_mode_, alt_.insert_mode);
  std::swap(active_charset_, alt_.active_charset);
}

// --- Invariants ------------------------------------------------------------------------------------------

bool Terminal::invariants_hold() const {
  if (!screen_.invariants_hold()) return false;
  // No size has been given yet, so the checks against rows and columns do not apply.
  if (rows() == -1) return true;
  const int logical = total_rows();
  auto cursor_ok = [&](CellPos at) { return 0 <= at.x && at.x < cols() && 0 <= at.y && at.y < rows(); };
  // The margins must span at least two rows, except on a one-row screen, where top and bottom are
  // both 0.
  auto margins_ok = [&](RowSpan m) { return 0 <= m.top && m.top < m.bottom + (rows() == 1) && m.bottom < rows(); };
  if (!cursor_ok(cursor_) || !cursor_ok(alt_.cursor)) return false;
  if (!margins_ok(margins_) || !margins_ok(alt_.margins)) return false;
  if (static_cast<int>(tab_stops_.size()) != cols()) return false;
  if (shown_cells_.size() != static_cast<std::size_t>(rows()) * stride()) return false;
  if (shown_rows_.size() != static_cast<std::size_t>(rows())) return false;
  const int limit = logical * stride();
  // The selection's end is exclusive and may equal the limit, while the anchor names a cell and
  // must lie below it.
  if (selection_start_ < 0 || selection_end_ > limit || selection_start_ > selection_end_) return false;
  if (selection_state_ != SelectionState::NONE && (selection_anchor_ < 0 || selection_anchor_ >= limit))
    return false;
  if (active_charset_ < 0 || active_charset_ > 1) return false;
  return parser_.osc_text_size() <= kOscTextSize && device_attributes_answer_.size() <= kDeviceAttributesSize + 4;
}

}  // namespace zelbar
