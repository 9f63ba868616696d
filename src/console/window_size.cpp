/*
 * Asks the kernel for a terminal's columns and rows, taking a zero in either as no answer.
 */
#include "console/window_size.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace zelbar {

std::optional<TerminalSize> terminal_window_size(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return std::nullopt;
  return TerminalSize{size.ws_col, size.ws_row};
}

}  // namespace zelbar
