// What the user does with the content: moving the view through the
// scrollback, selecting by characters, words or lines, and copying the
// selection or the whole history as plain text with CR LF line ends.
#include <algorithm>
#include <string>

#include "terminal/cell_text.h"
#include "terminal/terminal.h"

namespace zelbar {

namespace {

// The byte whose word class a character takes: its own below U+0100; a
// fullwidth form that of the ASCII character it widens; the general and
// CJK spaces a space's; punctuation and symbols (arrows, box drawing, the
// shapes of a map) a comma's; any other character a letter's, so words of
// every script select whole.
unsigned char word_class_byte(char32_t code) {
  if (code < 0x100) return static_cast<unsigned char>(code);
  if (code >= 0xFF01 && code <= 0xFF5E) return static_cast<unsigned char>(code - 0xFEE0);
  if ((code >= 0x2000 && code <= 0x200B) || code == 0x3000) return ' ';
  if ((code >= 0x2010 && code <= 0x206F) || (code >= 0x2190 && code <= 0x2BFF) ||
      (code >= 0x3001 && code <= 0x303F))
    return ',';
  return 'a';
}

}  // namespace

// Turns pointer events into a half-open range of linear cell positions and turns such ranges into
// clipboard text. An event is mapped to a cell, extend_selection builds a raw range between the
// anchor and that cell, and widen_selection stretches both ends to the selection mode. The range,
// anchor, mode and state persist between events, so a drag relies on what the click before it
// stored. Releasing the button copies the range, while clearing leaves it empty at the top of the
// live screen. Positions count cols() + 1 cells per row, so they lose their meaning when the width
// changes.
void Terminal::clear_selection() {
  selection_state_ = SelectionState::NONE;
  selection_start_ = selection_end_ = screen_top() * (cols() + 1);
}

void Terminal::terminal_clear_selection() {
  clear_selection();
  terminal_refresh();
}

// Both ranges are half-open, so they must share a cell: a selection of [10, 20) survives a change
// to [20, 30) but not one to [19, 30).
void Terminal::clear_selection_if_touched(int from, int to) {
  if (from < selection_end_ && selection_start_ < to) clear_selection();
}

void Terminal::terminal_scroll_view(int origin, int lines) {
  if (rows() <= 0) return;
  // The sum is made in long long so that a huge line count cannot overflow before the clamp brings
  // it between the oldest row and the live screen.
  const long long base = origin < 0 ? screen_top() : origin == 0 ? view_top() : oldest_line();
  screen_.set_view_top(static_cast<int>(std::clamp<long long>(base + lines, oldest_line(), screen_top())));
  report_scrollbar();
  terminal_refresh();
}

// The cell under the pointer, from view coordinates that may lie outside
// the window while the pointer is captured.
int Terminal::pointer_position(int column, int row, PointerRows rows_from) const {
  row = std::clamp(row, 0, rows() - 1);
  if (column < 0) {
    if (row > 0) {
      --row;
      column = cols() - 1;
    } else {
      column = 0;
    }
  } else if (column >= cols()) {
    column = cols() - 1;
  }
  const int content_row = (rows_from == PointerRows::SCREEN ? screen_top() : view_top()) + row;
  if (cell_line_size(row_cells(content_row)[cols()]) != LINE_NORMAL) column /= 2;
  return cell_position(content_row, column);
}

void Terminal::terminal_pointer_event(PointerButton button, PointerAction action, int column, int row,
                                      PointerRows rows_from) {
  if (rows() <= 0) return;
  const int point = pointer_position(column, row, rows_from);
  const bool select = button == PointerButton::SELECT;
  const bool extend = button == PointerButton::EXTEND;
  const bool click = action == PointerAction::CLICK || action == PointerAction::DOUBLE_CLICK ||
                     action == PointerAction::TRIPLE_CLICK;
  if (select && action == PointerAction::CLICK) {
    clear_selection();
    selection_state_ = SelectionState::ABOUT_TO_SELECT;
    selection_mode_ = SelectionMode::BY_CHAR;
    selection_anchor_ = point;
  } else if (select && click) {
    clear_selection();
    selection_mode_ = action == PointerAction::DOUBLE_CLICK ? SelectionMode::BY_WORD : SelectionMode::BY_LINE;
    selection_state_ = SelectionState::DRAGGING;
    selection_anchor_ = selection_start_ = point;
    selection_end_ = point + 1;
    widen_selection();
  } else if ((select && action == PointerAction::DRAG) || (extend && action != PointerAction::RELEASE)) {
    if (selection_state_ == SelectionState::ABOUT_TO_SELECT && point == selection_anchor_) return;
    extend_selection(button, action, point);
  } else if ((select || extend) && action == PointerAction::RELEASE) {
    if (selection_state_ == SelectionState::DRAGGING) {
      copy_cells_to_clipboard(selection_start_, selection_end_);
      selection_state_ = SelectionState::SELECTED;
    } else {
      clear_selection();  // a click without movement selects nothing
    }
  } else if (button == PointerButton::PASTE && click) {
    paste_clipboard();
  }
  terminal_refresh();
}

void Terminal::extend_selection(PointerButton button, PointerAction action, int point) {
  const bool click = action != PointerAction::DRAG;
  if (button == PointerButton::EXTEND && click && selection_state_ == SelectionState::SELECTED) {
    // The end nearer the pointer moves.
    const bool nearer_start = (point - selection_start_) < (selection_end_ - selection_start_) / 2;
    // With [10, 20) selected, a click at 12 gives 2 < 5 and anchors at 19, so the start moves; a
    // click at 16 anchors at 10, so the end moves. The -1 is there because the end is exclusive
    // and the anchor is a cell.
    selection_anchor_ = nearer_start ? selection_end_ - 1 : selection_start_;
  } else if (selection_state_ != SelectionState::ABOUT_TO_SELECT &&
             selection_state_ != SelectionState::DRAGGING) {
    // There is no anchor to continue from, for instance after output cleared the selection during
    // a drag, so a new one starts under the pointer.
    selection_anchor_ = point;
  }
  selection_state_ = SelectionState::DRAGGING;
  // The anchor cell stays selected in both directions: with anchor 15, point 12 gives [12, 16) and
  // point 18 gives [15, 19).
  if (point < selection_anchor_) {
    selection_start_ = point;
    selection_end_ = selection_anchor_ + 1;
  } else {
    selection_start_ = selection_anchor_;
    selection_end_ = point + 1;
  }
  widen_selection();
}

void Terminal::widen_selection() {
  selection_start_ = widen_end(selection_start_, false);
  selection_end_ = widen_end(selection_end_ - 1, true) + 1;
  // A wide character is selected whole: half of one would be drawn as half
  // a glyph.
  if (!wide_cells_seen_) return;
  auto tail_at = [this](int p) {
    return p >= 0 && p < total_rows() * stride() && (row_cells(p / stride())[p % stride()] & ATTR_WIDE_TAIL) != 0;
  };
  if (tail_at(selection_start_)) --selection_start_;
  if (tail_at(selection_end_)) ++selection_end_;
}

int Terminal::widen_end(int p, bool forwards) const {
  const int row = p / stride();
  const int row_start = row * stride();
  const int end_cell = row_start + cols();
  const Cell* cells = row_cells(row);
  auto blank_at = [&](int position) {
    const Cell cell = cells[position - row_start];
    return (cell & ATTR_WIDE_TAIL) == 0 && cell_code(cell) == U' ';
  };
  auto class_at = [&](int position) {
    const int x = position - row_start;
    // A wide character's tail belongs to its head.
    const Cell cell = x > 0 && (cells[x] & ATTR_WIDE_TAIL) ? cells[x - 1] : cells[x];
    return word_class_[word_class_byte(cell_code(cell))];
  };
  switch (selection_mode_) {
    case SelectionMode::BY_CHAR: {
      if (row_wrapped(row)) return p;
      int q = end_cell;
      while (q > row_start && blank_at(q - 1)) --q;
      if (q == end_cell) q = end_cell - 1;
      if (p < q) return p;
      return forwards ? end_cell - 1 : q;
    }
    case SelectionMode::BY_WORD: {
      const std::int16_t k = class_at(p);
      if (forwards) {
        while (p + 1 <= end_cell && class_at(p + 1) == k) ++p;
      } else {
        while (p - 1 >= row_start && class_at(p - 1) == k) --p;
      }
      return p;
    }
    case SelectionMode::BY_LINE: return forwards ? end_cell - 1 : row_start;
  }
  return p;
}

// Rows that do not wrap lose their trailing spaces and end in CR LF when the
// range goes past their text; wrapped rows are copied whole without a break.
// A UTF-8 session copies code points as UTF-8; an 8-bit one its bytes.
void Terminal::append_cell_text(std::string& text, Cell cell) const {
  if (!utf8_) return text.push_back(static_cast<char>(cell_char(cell)));
  if (cell & ATTR_WIDE_TAIL) return;
  append_utf8(text, cell_code(cell));
  if (extras_.mark(cell) != 0) append_utf8(text, extras_.mark(cell));
}

std::string Terminal::cells_text(int from, int to) const {
  to = std::min(to, total_rows() * stride());
  std::string text;
  for (int p = std::max(from, 0); p < to;) {
    const int row = p / stride();
    const int row_start = row * stride();
    const int end_cell = row_start + cols();
    const Cell* cells = row_cells(row);
    int trimmed = end_cell;
    bool line_break = false;
    if (!row_wrapped(row)) {
      // The whole code point: U+0120 and its kind are not spaces.
      while (trimmed > p && cell_code(cells[trimmed - 1 - row_start]) == U' ') --trimmed;
      line_break = trimmed < to;
    }
    for (int q = p; q < trimmed && q < to; ++q) append_cell_text(text, cells[q - row_start]);
    if (line_break) text += "\r\n";
    p = row_start + stride();
  }
  return text;
}

void Terminal::copy_cells_to_clipboard(int from, int to) { platform_.window_write_clipboard(cells_text(from, to)); }

void Terminal::terminal_copy_all() {
  if (rows() <= 0) return;
  // The range stops before the cursor, so the cell under it and everything after it are left out.
  // The selection is not changed.
  copy_cells_to_clipboard(cell_position(oldest_line(), 0), cursor_position());
}

}  // namespace zelbar
