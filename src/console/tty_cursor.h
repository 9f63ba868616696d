// zelbar-cli's input line on a real terminal (no --screen): the cursor
// moves and cell insertions of the input line become the terminal's own
// escape sequences, written straight to standard output after the echo.
#pragma once

#include "input/input_terminal.h"

namespace zelbar {

class TtyCursor : public InputTerminal {
 public:
  explicit TtyCursor(int fd) : fd_(fd) {}
  void terminal_move_cursor(int n) override;
  void terminal_insert_cells(int n) override;
  // The terminal pastes by itself, as typed bytes.
  void paste_clipboard() override {}

 private:
  void write_sequence(int n, char final_byte);
  int fd_;
};

}  // namespace zelbar
