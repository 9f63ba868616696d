// The signals that end a run (SIGINT, SIGTERM, SIGHUP, SIGQUIT) and SIGPIPE
// arrive through a descriptor that the main loop watches instead of
// interrupting the program, so that the run ends by the path "#quit" takes:
// logs finished, definitions and settings saved, terminal given back. Nothing
// runs inside a signal handler.
//
// The signals are blocked while the object lives, except while suspended (a
// program started then, an editor in the foreground, must get them as
// usual). Make it before any thread starts: threads inherit the mask, and a
// thread that does not block the signals would take them the default way.
#pragma once

#include <signal.h>

namespace zelbar {

class TerminationSignals {
 public:
  TerminationSignals();
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // -1 when the descriptor could not be made.
  int fd() const { return fd_; }
  // Reads what arrived; true when a signal did (SIGPIPE included: the
  // output it fed is gone, so the run ends as well).
  bool take();
  void suspend();
  void resume();

 private:
  int fd_ = -1;
  sigset_t previous_mask_{};
};

}  // namespace zelbar
