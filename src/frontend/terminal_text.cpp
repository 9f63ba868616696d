/*
 * Reads a terminal's cells, without changing it, as plain text: a row's bytes, a row's visible
 * characters, or the selected range across rows. Row numbers go to the terminal unchecked.
 */
#include "frontend/terminal_text.h"

#include <algorithm>

namespace zelbar {

std::string row_text(const Terminal& terminal, int row) {
  const Cell* cells = terminal.row_cells(row);
  std::string text(static_cast<std::size_t>(terminal.cols()), ' ');
  for (int x = 0; x < terminal.cols(); ++x) text[static_cast<std::size_t>(x)] = static_cast<char>(cell_char(cells[x]));
  return text;
}

std::u32string row_characters(const Terminal& terminal, int row) {
  const Cell* cells = terminal.row_cells(row);
  std::u32string text;
  for (int x = 0; x < terminal.cols(); ++x) {
    if (cells[x] & ATTR_WIDE_TAIL) continue;
    const char32_t code = cell_code(cells[x]);
    text.push_back(code == 0 ? U' ' : code);
  }
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(U' ') + 1);
  return text;
}

std::string selected_text(const Terminal& terminal) {
  if (terminal.selection_state() != SelectionState::SELECTED) return {};
  // Selection positions count cols() + 1 places a row, the extra one being the cell that holds the
  // wrap flag: with 80 columns, position 165 is row 2, column 3.
  const int stride = terminal.cols() + 1;
  const int to = terminal.selection_end();
  std::string text;
  for (int p = std::max(terminal.selection_start(), 0); p < to;) {
    const int row = p / stride, row_start = row * stride;
    const Cell* cells = terminal.row_cells(row);
    int trimmed = row_start + terminal.cols();
    bool line_break = false;
    if ((cells[terminal.cols()] & ATTR_WRAPPED) == 0) {
      while (trimmed > p && cell_char(cells[trimmed - 1 - row_start]) == ' ') --trimmed;
      line_break = trimmed < to;
    }
    for (int q = p; q < trimmed && q < to; ++q) text.push_back(static_cast<char>(cell_char(cells[q - row_start])));
    if (line_break) text += "\r\n";
    p = row_start + stride;
  }
  return text;
}

}  // namespace zelbar
