/*
 * Blocks a set of signals and reads them from a signalfd instead. Construction records which ones
 * were already blocked, and suspend, also used for cleanup, leaves those alone. While suspended,
 * signals act normally until resume blocks the set again.
 */
#include "platform/signal_watch.h"

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace zelbar {

SignalWatch::SignalWatch(std::initializer_list<int> numbers) {
  sigemptyset(&set_);
  sigemptyset(&blocked_before_);
  for (int s : numbers) sigaddset(&set_, s);
  sigset_t previous;
  if (pthread_sigmask(SIG_BLOCK, &set_, &previous) != 0) return;
  for (int s : numbers)
    if (sigismember(&previous, s) == 1) sigaddset(&blocked_before_, s);
  fd_ = signalfd(-1, &set_, SFD_NONBLOCK | SFD_CLOEXEC);
  // Without a descriptor nobody would read the blocked signals, so the blocking is undone.
  if (fd_ < 0) suspend();
}

SignalWatch::~SignalWatch() {
  if (fd_ < 0) return;
  // Drained before unblocking, as a signal still pending would be delivered at once.
  take();
  close(fd_);
  suspend();
}

// Only the signals this watch blocked are given back.
void SignalWatch::suspend() {
  for (int s = 1; s < NSIG; ++s) {
    if (sigismember(&set_, s) != 1 || sigismember(&blocked_before_, s) == 1) continue;
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, s);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
  }
}

void SignalWatch::resume() {
  if (fd_ >= 0) pthread_sigmask(SIG_BLOCK, &set_, nullptr);
}

bool SignalWatch::take() {
  signalfd_siginfo info{};
  bool arrived = false;
  while (fd_ >= 0 && read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) arrived = true;
  return arrived;
}

}  // namespace zelbar
