#include "console/screen_terminal.h"

#include "input/user_input.h"

namespace zelbar {

ScreenTerminal::ScreenTerminal(Client& client, int columns, int rows)
    : client_(client), terminal_(client.platform(), client.config(), *this) {
  terminal_.terminal_resize(rows, columns, client.config().ScrollbackLines);
}

void ScreenTerminal::send_typed(const unsigned char* bytes, std::size_t count) {
  client_.engine().input().discipline_input(reinterpret_cast<const char*>(bytes), static_cast<int>(count));
}

void ScreenTerminal::log_screen_text(const unsigned char* bytes, std::size_t count, bool line_end) {
  client_.engine().logs().screen().log_screen_text(bytes, count, line_end);
}

bool ScreenTerminal::screen_text_wanted() { return client_.engine().logs().screen().screen_text_wanted(); }

void ScreenTerminal::terminal_width_changed(int columns) { client_.engine().set_terminal_width(columns); }

void ScreenTerminal::select_passthrough_discipline(bool passthrough) {
  if (passthrough) {
    client_.engine().input().select_passthrough_discipline();
  } else {
    client_.engine().input().select_local_discipline();
  }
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
