#include "console/raw_terminal.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>

namespace zelbar {

RawTerminal::RawTerminal(int fd, bool own_output) : fd_(fd), own_output_(own_output) {
  termios cooked{};
  if (!isatty(fd) || tcgetattr(fd, &cooked) != 0) return;
  saved_ = cooked;
  apply(raw_settings(cooked, own_output_));
}

RawTerminal::~RawTerminal() { suspend(); }

void RawTerminal::suspend() {
  if (saved_) apply(*saved_);
}

void RawTerminal::resume() {
  if (saved_) apply(raw_settings(*saved_, own_output_));
}

termios RawTerminal::raw_settings(termios cooked, bool own_output) {
  termios raw = cooked;
  if (own_output) raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

void RawTerminal::apply(const termios& settings) {
  while (tcsetattr(fd_, TCSAFLUSH, &settings) != 0 && errno == EINTR) {
  }
}

namespace {

sigset_t termination_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, s);
  return set;
}

}  // namespace

TerminationSignals::TerminationSignals() {
  sigset_t set = termination_set();
  if (sigprocmask(SIG_BLOCK, &set, &previous_mask_) != 0) return;
  fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  if (fd_ < 0) sigprocmask(SIG_SETMASK, &previous_mask_, nullptr);
}

TerminationSignals::~TerminationSignals() {
  if (fd_ < 0) return;
  take();
  close(fd_);
  sigprocmask(SIG_SETMASK, &previous_mask_, nullptr);
}

void TerminationSignals::suspend() {
  if (fd_ >= 0) sigprocmask(SIG_SETMASK, &previous_mask_, nullptr);
}

void TerminationSignals::resume() {
  sigset_t set = termination_set();
  if (fd_ >= 0) sigprocmask(SIG_BLOCK, &set, nullptr);
}

bool TerminationSignals::take() {
  signalfd_siginfo info{};
  bool arrived = false;
  while (fd_ >= 0 && read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) arrived = true;
  return arrived;
}

}  // namespace zelbar
