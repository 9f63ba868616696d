// zelbar-cli on a terminal: the terminal is put in raw mode so that every
// key reaches the line discipline as it is pressed, and given back exactly
// as it was on every way out (the end of the run, a termination signal, an
// editor started in the foreground).
#pragma once

#include <termios.h>

#include <optional>

namespace zelbar {

class RawTerminal {
 public:
  // Does nothing when the descriptor is not a terminal. own_output: the
  // program writes the terminal's output bytes exactly as they are to
  // appear (it returns the carriage itself), so the driver's per-byte
  // output processing, the slowest part of writing into a terminal, is off.
  explicit RawTerminal(int fd, bool own_output = false);
  ~RawTerminal();
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

  bool active() const { return saved_.has_value(); }
  // Gives the terminal its own settings back for a while (an editor runs in
  // it), and takes it again.
  void suspend();
  void resume();

  // Byte-at-a-time input with no echo, no signals, no flow control and no
  // translation of CR; output processing stays as it was unless own_output.
  static termios raw_settings(termios cooked, bool own_output = false);

 private:
  void apply(const termios& settings);

  int fd_;
  bool own_output_;
  std::optional<termios> saved_;
};

}  // namespace zelbar
