// The terminal operations the input line uses directly. They act on the
// screen at once, whereas echo goes through the engine's buffered
// screen_write and reaches the screen only when the buffer is flushed.
#pragma once

namespace zelbar {

class InputTerminal {
 public:
  virtual ~InputTerminal() = default;
  // n columns right (n < 0: left), continuing onto the next or previous row.
  virtual void terminal_move_cursor(int n) = 0;
  // n > 0 inserts n blank cells at the cursor, n < 0 deletes -n cells there;
  // within the row.
  virtual void terminal_insert_cells(int n) = 0;
  // Pastes the clipboard; the text comes back through the current discipline.
  virtual void paste_clipboard() = 0;
};

}  // namespace zelbar
