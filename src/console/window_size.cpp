#include "console/window_size.h"

#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace zelbar {

namespace {

sigset_t window_change_set() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGWINCH);
  return set;
}

}  // namespace

std::optional<TerminalSize> terminal_window_size(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return std::nullopt;
  return TerminalSize{size.ws_col, size.ws_row};
}

WindowSizeSignal::WindowSizeSignal() {
  sigset_t set = window_change_set();
  sigset_t previous;
  if (sigprocmask(SIG_BLOCK, &set, &previous) != 0) return;
  was_blocked_ = sigismember(&previous, SIGWINCH) == 1;
  fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  if (fd_ < 0) suspend();
}

WindowSizeSignal::~WindowSizeSignal() {
  if (fd_ < 0) return;
  take();
  close(fd_);
  suspend();
}

void WindowSizeSignal::suspend() {
  sigset_t set = window_change_set();
  if (!was_blocked_) sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void WindowSizeSignal::resume() {
  sigset_t set = window_change_set();
  if (fd_ >= 0) sigprocmask(SIG_BLOCK, &set, nullptr);
}

bool WindowSizeSignal::take() {
  signalfd_siginfo info{};
  bool arrived = false;
  while (fd_ >= 0 && read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) arrived = true;
  return arrived;
}

}  // namespace zelbar
