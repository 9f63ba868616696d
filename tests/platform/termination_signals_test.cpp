// Termination signals and SIGPIPE become readable on a descriptor instead of
// ending the program, and the mask is given back as it was.
#include "platform/termination_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <cerrno>
#include <unistd.h>

namespace zelbar {
namespace {

TEST(TerminationSignalsTest, EachSignalBecomesReadableInsteadOfEndingTheProgram) {
  sigset_t before;
  pthread_sigmask(SIG_SETMASK, nullptr, &before);
  {
    TerminationSignals signals;
    ASSERT_GE(signals.fd(), 0);
    EXPECT_FALSE(signals.take());
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
      raise(s);  // to this thread: others in the test program may not block it
      EXPECT_TRUE(signals.take()) << s;
      EXPECT_FALSE(signals.take()) << s;
    }
    signals.suspend();
    sigset_t during;
    pthread_sigmask(SIG_SETMASK, nullptr, &during);
    EXPECT_FALSE(sigismember(&during, SIGTERM));
    signals.resume();
    pthread_sigmask(SIG_SETMASK, nullptr, &during);
    EXPECT_TRUE(sigismember(&during, SIGTERM));
  }
  sigset_t after;
  pthread_sigmask(SIG_SETMASK, nullptr, &after);
  for (int s : {SIGTERM, SIGHUP, SIGPIPE}) EXPECT_EQ(sigismember(&after, s), sigismember(&before, s)) << s;
}

// A write into a pipe nobody reads fails with EPIPE and leaves a signal to
// read, instead of killing the writer.
TEST(TerminationSignalsTest, AClosedPipeFailsTheWriteAndIsReported) {
  TerminationSignals signals;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  errno = 0;
  EXPECT_EQ(write(fds[1], "x", 1), -1);
  EXPECT_EQ(errno, EPIPE);
  close(fds[1]);
  EXPECT_TRUE(signals.take());
}

}  // namespace
}  // namespace zelbar
