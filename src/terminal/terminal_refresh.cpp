// Painting: the cells the window should show are compared with the cells it
// shows, and only the runs that differ are drawn. Rows that only moved (the
// screen scrolled, the view moved back) are first copied where they now
// belong. Also the blink clock and invalidation of what the window lost.
#include <algorithm>

#include "terminal/terminal.h"

namespace zelbar {

void Terminal::terminal_refresh() {
  if (rows() <= 0) return;
  DrawContext* context = platform_.window_begin_draw();
  if (context == nullptr) return;
  if (view_held_) output_since_update_ = false;
  if ((key_since_update_ && config_.ScrollOnKey) || (output_since_update_ && config_.ScrollOnDisp)) {
    key_since_update_ = output_since_update_ = false;
    screen_.view_to_bottom();
    report_scrollbar();
  }
  copy_moved_rows(context);
  const Cell cursor = cursor_bits();
  for (int r = 0; r < rows(); ++r) {
    shown_row(view_top() + r, cursor, &wanted_cells_[static_cast<std::size_t>(r) * stride()]);
    paint_row(context, r);
    shown_rows_[static_cast<std::size_t>(r)] = screen_.row_identity(view_top() + r);
  }
  platform_.window_place_caret(cursor_.x, cursor_.y + (screen_top() - view_top()));
  platform_.window_end_draw(context);
}

Cell Terminal::cursor_bits() const {
  if (!cursor_visible_) return 0;
  if (!has_focus_) return ATTR_CURSOR_UNFOCUSED;
  // Only a focused cursor blinks; the unfocused shape is steady.
  return (cursor_blink_on_ || !config_.BlinkCur) ? ATTR_CURSOR_FOCUSED : 0;
}

void Terminal::shown_row(int row, Cell* out) { shown_row(row, cursor_bits(), out); }

void Terminal::shown_row(int row, Cell cursor, Cell* out) {
  const Cell* cells = row_cells(row);
  const Cell line_size = cells[cols()] & ATTR_LINE_SIZE;
  const int row_position = cell_position(row, 0);
  const bool hide_blinking = text_blinks_ && has_focus_ && text_blink_on_;
  for (int x = 0; x <= cols(); ++x) {
    Cell cell = cells[x];
    const int position = row_position + x;
    if (position >= selection_start_ && position < selection_end_) cell ^= ATTR_REVERSE;
    if (reverse_video_) cell ^= ATTR_REVERSE;
    cell |= line_size;
    if (text_blinks_) {
      if (hide_blinking && (cell & ATTR_BLINK)) cell = (without_mark(cell) & ~CELL_CHAR) | 0x20;
      cell &= ~ATTR_BLINK;
    }
    out[x] = cell;
  }
  if (row != screen_top() + cursor_.y) return;
  // On either half of a wide character the cursor covers both, so the
  // glyph is drawn whole.
  out[cursor_.x] |= cursor;
  if (cursor_.x > 0 && (cells[cursor_.x] & ATTR_WIDE_TAIL)) out[cursor_.x - 1] |= cursor;
  else if (cursor_.x + 1 < cols() && (cells[cursor_.x + 1] & ATTR_WIDE_TAIL)) out[cursor_.x + 1] |= cursor;
}

namespace {

// The longest band of consecutive rows that all moved the same nonzero
// distance since the last refresh: rows first ... first + count - 1 now show
// what rows first + shift ... showed then.
struct MovedBand {
  int first = 0, count = 0, shift = 0;
};

// Where the row shown before with this identity was, or -1. The row above
// usually moved as far, so its distance is tried first.
int shown_at(const std::vector<int>& shown_rows, int identity, int guess) {
  const int n = static_cast<int>(shown_rows.size());
  if (guess >= 0 && guess < n && shown_rows[static_cast<std::size_t>(guess)] == identity) return guess;
  for (int r = 0; r < n; ++r)
    if (shown_rows[static_cast<std::size_t>(r)] == identity) return r;
  return -1;
}

}  // namespace

// Copying only pays off while the copied pixels are still right, so a band
// whose rows were emptied and used again is merely copied, then drawn over.
void Terminal::copy_moved_rows(DrawContext* context) {
  MovedBand best, run;
  for (int r = 0; r < rows(); ++r) {
    const int from = shown_at(shown_rows_, screen_.row_identity(view_top() + r), r + run.shift);
    const int shift = from < 0 ? 0 : from - r;
    if (shift != 0 && run.count > 0 && shift == run.shift) {
      ++run.count;
    } else {
      run = {r, shift != 0 ? 1 : 0, shift};
    }
    if (run.count > best.count) best = run;
  }
  if (best.count == 0) return;
  if (!platform_.window_copy_rows(context, best.first + best.shift, best.first, best.count)) return;
  const auto row_start = [this](int r) { return shown_cells_.begin() + static_cast<std::ptrdiff_t>(r) * stride(); };
  const int from = best.first + best.shift;
  if (best.shift > 0) {
    std::copy(row_start(from), row_start(from + best.count), row_start(best.first));
  } else {
    std::copy_backward(row_start(from), row_start(from + best.count), row_start(best.first + best.count));
  }
}

// Draws the runs of changed cells, then takes the row as shown.
void Terminal::paint_row(DrawContext* context, int r) {
  const std::size_t base = static_cast<std::size_t>(r) * stride();
  const Cell* wanted = &wanted_cells_[base];
  Cell* shown = &shown_cells_[base];
  const int line_size = cell_line_size(wanted[cols()]);
  for_each_changed_run(extras_, wanted, shown, cols(), [&](int column, const char32_t* text, int count, CellBits attr) {
    platform_.window_draw_text(context, column, r, text, count, attr, line_size);
  });
  std::copy(wanted, wanted + stride(), shown);
}

void Terminal::terminal_invalidate_all() {
  std::fill(shown_cells_.begin(), shown_cells_.end(), ATTR_INVALID);
  std::fill(shown_rows_.begin(), shown_rows_.end(), -1);
}

void Terminal::terminal_invalidate_rect(PixelArea area, CellSize cell) {
  if (rows() <= 0 || cell.width <= 0 || cell.height <= 0 || area.right <= area.left || area.bottom <= area.top)
    return;
  const int first_column = std::max(area.left, 0) / cell.width;
  // The right edge is exclusive: pixels 10 to 30 with cells 10 wide touch columns 1 and 2.
  const int last_column = (area.right - 1) / cell.width;
  const int first_row = std::max(area.top, 0) / cell.height;
  const int last_row = std::min((area.bottom - 1) / cell.height, rows() - 1);
  for (int r = first_row; r <= last_row; ++r) {
    const bool sized = cell_line_size(row_cells(view_top() + r)[cols()]) != LINE_NORMAL;
    const int a = sized ? first_column / 2 : first_column;
    // Cells on sized rows span two columns, so columns 5 to 8 map to cells 2 to 5, one more than
    // needed.
    const int b = std::min(sized ? last_column / 2 + 1 : last_column, cols() - 1);
    Cell* shown = &shown_cells_[static_cast<std::size_t>(r) * stride()];
    for (int x = a; x <= b; ++x) shown[x] = ATTR_INVALID;
  }
}

void Terminal::terminal_blink_tick(bool force_cursor_on) {
  const std::int64_t now = platform_.tick_milliseconds();
  const std::int64_t since_text = now - text_blink_time_;
  // A negative difference means the clock went backwards; flipping at once avoids waiting for it
  // to catch up.
  if (since_text < 0 || since_text > kBlinkMs) {
    text_blink_on_ = !text_blink_on_;
    text_blink_time_ = now;
  }
  if (force_cursor_on) {
    cursor_blink_on_ = true;
    // Restarting the period keeps the cursor lit for a full phase after it was forced on.
    cursor_blink_time_ = now;
    return;
  }
  const std::int64_t since_cursor = now - cursor_blink_time_;
  if (since_cursor < 0 || since_cursor >= kBlinkMs) {
    cursor_blink_on_ = !cursor_blink_on_;
    cursor_blink_time_ = now;
  }
}

}  // namespace zelbar
