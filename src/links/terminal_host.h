// What the terminal needs from the rest of the client besides the window:
// a way to type answers and pasted text, the screen-text logs, and the
// engine's copy of the screen width.
#pragma once

#include <cstddef>

namespace zelbar {

class TerminalHost {
 public:
  virtual ~TerminalHost() = default;

  // Bytes sent as if typed: through the current line discipline.
  virtual void send_typed(const unsigned char* bytes, std::size_t count) = 0;

  // One displayed character (line_end false) or one line-feed byte (true).
  virtual void log_screen_text(const unsigned char* bytes, std::size_t count, bool line_end) = 0;

  // False while no log would take screen text: the terminal then skips the
  // calls above. Asked afresh at every flush and after every typed answer.
  virtual bool screen_text_wanted() { return true; }

  // The screen width after every resize.
  virtual void terminal_width_changed(int columns) = 0;

  // The host's send/receive mode: true selects the pass-through
  // discipline, false the local one.
  virtual void select_passthrough_discipline(bool passthrough) = 0;
};

}  // namespace zelbar
