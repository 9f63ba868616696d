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

// What the terminal itself copies at the end of a drag, so Copy gives the
// same text (UTF-8 in a UTF-8 session).
std::string selected_text(const Terminal& terminal) {
  if (terminal.selection_state() != SelectionState::SELECTED) return {};
  return terminal.cells_text(terminal.selection_start(), terminal.selection_end());
}

}  // namespace zelbar
