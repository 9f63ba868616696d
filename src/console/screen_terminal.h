// zelbar-cli with --screen: the engine's output goes through the terminal
// emulator instead of straight to standard output, and the screen it ends
// with can be printed, one line per row, trailing blanks removed.
#pragma once

#include <cstddef>
#include <string>

#include "client/client.h"
#include "client/client_links.h"
#include "engine/engine.h"
#include "input/input_terminal.h"
#include "terminal/terminal.h"
#include "links/terminal_host.h"

namespace zelbar {

class ScreenTerminal : public ScreenSink, public ClientTerminalLink, public InputTerminal {
 public:
  ScreenTerminal(Client& client, int columns, int rows);
  ScreenTerminal(const ScreenTerminal&) = delete;
  ScreenTerminal& operator=(const ScreenTerminal&) = delete;

  // ScreenSink: the engine's screen buffer.
  void terminal_flush(const unsigned char* bytes, std::size_t count) override {
    terminal_.terminal_flush(bytes, count);
  }

  // InputTerminal: the input line's cursor moves act on the screen at once.
  void terminal_move_cursor(int n) override { terminal_.terminal_move_cursor(n); }
  void terminal_insert_cells(int n) override { terminal_.terminal_insert_cells(n); }
  void paste_clipboard() override { terminal_.paste_clipboard(); }

  // The terminal's waiting answers, typed now that the step has finished.
  void deliver_answers() { terminal_.terminal_deliver_answers(); }

  // The live screen in UTF-8, each row without its trailing blanks and
  // ended by "\n"; with_sgr: each row starts with SGR 0 and carries an SGR
  // sequence at each change of attributes.
  std::string screen_text(bool with_sgr) const;

 private:
  Terminal terminal_;
};

}  // namespace zelbar
