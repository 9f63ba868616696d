/*
 * Saves a terminal's settings, switches it to raw input, and puts the saved ones back on suspend
 * and destruction. When the settings cannot be read, saved_ stays empty and suspend and resume do
 * nothing.
 */
#include "console/raw_terminal.h"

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
  // Built from the saved settings, not the current ones, so changes made by an editor do not carry
  // over.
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
  while (tcsetattr(fd_, TCSANOW, &settings) != 0 && errno == EINTR) {
  }
}

}  // namespace zelbar
