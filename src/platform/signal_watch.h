// Signals taken through a descriptor that the main loop watches instead of
// interrupting the program: nothing runs inside a signal handler and no
// global state is needed. The signals are blocked while the object lives,
// except while suspended (a program in the foreground, an editor, gets them
// as usual). Make it before any thread starts: threads inherit the mask.
#pragma once

#include <signal.h>

#include <initializer_list>

namespace zelbar {

class SignalWatch {
 public:
  explicit SignalWatch(std::initializer_list<int> numbers);
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // -1 when the descriptor could not be made.
  int fd() const { return fd_; }
  // Reads what arrived; true when one of the signals did.
  bool take();
  void suspend();
  void resume();

 private:
  sigset_t set_{};
  sigset_t blocked_before_{};  // those of set_ that were blocked already
  int fd_ = -1;
};

}  // namespace zelbar
