/*
 * Plays the terminal for the input tests: the client's flushed bytes are interpreted into rows and
 * a cursor column, and cursor operations change the same state. The constructor installs the model
 * as screen sink and as input terminal before it selects the discipline. key() and echoed() flush
 * the client first, so what tests read afterwards is up to date.
 */
#include "input_fixture.h"

namespace zelbar::testing {

void ModelTerminal::terminal_flush(const unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    unsigned char c = bytes[i];
    written += static_cast<char>(c);
    if (c == '\b') {
      if (column > 0) --column;
    } else if (c == '\r') {
      column = 0;
    } else if (c == '\n') {
      // A line feed keeps the column; only a carriage return resets it. The row index grows by one
      // at a time, so one new row is enough.
      ++row_index;
      if (row_index == static_cast<int>(rows.size())) rows.emplace_back();
    } else {
      std::string& r = current();
      // The cursor may stand beyond the text. Writing at column 5 of "ab" first grows the row to 6
      // with blanks.
      if (static_cast<int>(r.size()) <= column) r.resize(static_cast<std::size_t>(column) + 1, ' ');
      r[static_cast<std::size_t>(column++)] = static_cast<char>(c);
    }
  }
}

void ModelTerminal::terminal_move_cursor(int n) {
  column += n;
  if (column < 0) column = 0;
}

void ModelTerminal::terminal_insert_cells(int n) {
  std::string& r = current();
  auto at = static_cast<std::size_t>(column);
  // insert() and erase() throw when the position lies past the end, so the row is padded up to the
  // cursor first.
  if (r.size() < at) r.resize(at, ' ');
  if (n > 0)
    r.insert(at, static_cast<std::size_t>(n), ' ');
  else
    r.erase(at, static_cast<std::size_t>(-n));
}

std::string ModelTerminal::row(int index) const {
  std::string r = rows[static_cast<std::size_t>(index)];
  // For a row of blanks, or an empty one, the search gives npos, and npos + 1 wraps to 0, so the
  // whole row is erased.
  r.erase(r.find_last_not_of(' ') + 1);
  return r;
}

std::string ModelTerminal::row() const { return row(row_index); }

InputFixture::InputFixture() {
  client->set_screen_sink(&terminal);
  input().set_terminal(&terminal);
  input().select_configured_discipline();
}

void InputFixture::key(std::string_view bytes) {
  input().discipline_input(bytes);
  client->flush_screen();
}

void InputFixture::keys(std::string_view characters) {
  for (char c : characters) key(std::string_view(&c, 1));
}

std::string InputFixture::echoed() {
  client->flush_screen();
  std::string text = std::move(terminal.written);
  // A moved-from string has an unspecified value, so it is cleared explicitly; otherwise old bytes
  // might show up in the next call.
  terminal.written.clear();
  return text;
}

}  // namespace zelbar::testing
