// The size of the terminal zelbar-cli shows on, and the news that it
// changed: SIGWINCH is taken through a descriptor the main loop watches, so
// no handler and no global state are needed.
#pragma once

#include <signal.h>

#include <optional>

#include "links/connection_sink.h"
#include "platform/signal_watch.h"

namespace zelbar {

// The window size of the terminal on fd; nothing when it is not one or
// does not say.
std::optional<TerminalSize> terminal_window_size(int fd);

// SIGWINCH: the window's size changed.
class WindowSizeSignal : public SignalWatch {
 public:
  WindowSizeSignal() : SignalWatch({SIGWINCH}) {}
};

}  // namespace zelbar
