// The size of the terminal zelbar-cli shows on, and the news that it
// changed: SIGWINCH is taken through a descriptor the main loop watches, so
// no handler and no global state are needed.
#pragma once

#include <signal.h>

#include <optional>

#include "links/connection_sink.h"

namespace zelbar {

// The window size of the terminal on fd; nothing when it is not one or
// does not say.
std::optional<TerminalSize> terminal_window_size(int fd);

class WindowSizeSignal {
 public:
  WindowSizeSignal();
  ~WindowSizeSignal();
  WindowSizeSignal(const WindowSizeSignal&) = delete;
  WindowSizeSignal& operator=(const WindowSizeSignal&) = delete;

  // -1 when the descriptor could not be made.
  int fd() const { return fd_; }
  // Reads what arrived; true when the size changed.
  bool take();
  // While a program runs in the foreground (an editor) the signal is its own.
  void suspend();
  void resume();

 private:
  int fd_ = -1;
  bool was_blocked_ = false;
};

}  // namespace zelbar
