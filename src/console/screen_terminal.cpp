/*
 * Sizes the emulator at construction and later renders its live rows as text.
 */
#include "console/screen_terminal.h"

#include "terminal/cell_text.h"


namespace zelbar {

ScreenTerminal::ScreenTerminal(Client& client, int columns, int rows)
    : ClientTerminalLink(client), terminal_(client.platform(), client.config(), *this) {
  // Rows go before columns here, the reverse of the constructor's parameters.
  terminal_.terminal_resize(rows, columns, client.config().ScrollbackLines);
}

std::string ScreenTerminal::screen_text(bool with_sgr) const {
  std::string text;
  for (int y = 0; y < terminal_.rows(); ++y) {
    // Counting from screen_top() makes y = 0 the live screen's first row.
    text += row_text(terminal_.row_cells(terminal_.screen_top() + y), terminal_.cols(), with_sgr, terminal_.cell_extras()) + "\n";
  }
  return text;
}

}  // namespace zelbar
