// A client whose screen is a small terminal model, so that tests see what
// the echo and the cursor operations leave on the screen: the rows, the
// cursor column, and every byte that was written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "input/input_terminal.h"
#include "input/user_input.h"
#include "support/client_fixture.h"

namespace zelbar::testing {

// Printable bytes, BS, CR and LF; no wrapping, no escape sequences (the echo
// shows control bytes in visible forms).
class ModelTerminal : public ScreenSink, public InputTerminal {
 public:
  void terminal_flush(const unsigned char* bytes, std::size_t count) override;
  void terminal_move_cursor(int n) override;
  void terminal_insert_cells(int n) override;
  void paste_clipboard() override { ++pastes; }

  // The cursor's row without trailing blanks.
  std::string row() const;
  std::string row(int index) const;

  std::vector<std::string> rows{std::string()};
  int row_index = 0;
  int column = 0;
  std::string written;  // every byte interpreted
  int pastes = 0;

 private:
  std::string& current() { return rows[static_cast<std::size_t>(row_index)]; }
};

class InputFixture : public ClientFixture {
 protected:
  InputFixture();

  UserInput& input() { return client->input(); }
  const InputLine& line() { return input().line(); }
  // One keystroke (its whole sequence), then the flush the window does when idle.
  void key(std::string_view bytes);
  // Each character as a keystroke of its own.
  void keys(std::string_view characters);
  // A line run as typed, bypassing the discipline (as zelbar-cli's lines are).
  void type(std::string_view text) {
    ClientFixture::type(text);
    client->flush_screen();
  }
  // Server text, shown as the window shows it when idle.
  void receive(std::string_view bytes) {
    ClientFixture::receive(bytes);
    client->flush_screen();
  }
  // Everything written to the terminal since the last call.
  std::string echoed();

  ModelTerminal terminal;
};

inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kHome = "\x1b[1~";
inline constexpr std::string_view kInsert = "\x1b[2~";
inline constexpr std::string_view kDelete = "\x1b[3~";
inline constexpr std::string_view kEnd = "\x1b[4~";

}  // namespace zelbar::testing
