/*
 * Blocks the termination signals and queues them on a signalfd until take drains them. Suspending
 * puts back the whole mask saved at construction, and resuming adds the set to whatever is blocked
 * by then.
 */
#include "platform/termination_signals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <initializer_list>

namespace zelbar {

namespace {

sigset_t termination_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) sigaddset(&set, s);
  return set;
}

}  // namespace

TerminationSignals::TerminationSignals() {
  sigset_t set = termination_set();
  if (pthread_sigmask(SIG_BLOCK, &set, &previous_mask_) != 0) return;
  fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  // With no descriptor to read from, the signals go back to their earlier handling.
  if (fd_ < 0) pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
}

TerminationSignals::~TerminationSignals() {
  if (fd_ < 0) return;
  // Pending signals are consumed first; restoring the mask would otherwise deliver them and could
  // end the process during cleanup.
  take();
  close(fd_);
  pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
}

void TerminationSignals::suspend() {
  if (fd_ >= 0) pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
}

void TerminationSignals::resume() {
  sigset_t set = termination_set();
  if (fd_ >= 0) pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// The non-blocking read fails once the queue is empty, which ends the loop; several signals still
// give one true.
bool TerminationSignals::take() {
  signalfd_siginfo info{};
  bool arrived = false;
  while (fd_ >= 0 && read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) arrived = true;
  return arrived;
}

}  // namespace zelbar
