#include "console/screen_terminal.h"


namespace zelbar {

ScreenTerminal::ScreenTerminal(Client& client, int columns, int rows)
    : ClientTerminalLink(client), terminal_(client.platform(), client.config(), *this) {
  terminal_.terminal_resize(rows, columns, client.config().ScrollbackLines);
}

std::string ScreenTerminal::screen_text() const {
  std::string text;
  for (int y = 0; y < terminal_.rows(); ++y) {
    std::string row;
    for (int x = 0; x < terminal_.cols(); ++x) row.push_back(static_cast<char>(cell_char(terminal_.screen_cell(x, y))));
    row.erase(row.find_last_not_of(' ') + 1);
    text += row + "\n";
  }
  return text;
}

}  // namespace zelbar
