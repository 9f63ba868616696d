// The raw-mode guard of zelbar-cli, on a pseudo-terminal.
#include "console/raw_terminal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace zelbar {
namespace {

class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  int slave() const { return slave_; }
  int master() const { return master_; }
  termios settings() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

bool same(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

TEST(RawTerminalTest, RawWhileAliveAndAsBeforeAfterwards) {
  PseudoTerminal pty;
  ASSERT_GE(pty.slave(), 0);
  termios before = pty.settings();
  ASSERT_TRUE(before.c_lflag & ICANON);
  {
    RawTerminal raw(pty.slave());
    EXPECT_TRUE(raw.active());
    termios now = pty.settings();
    EXPECT_FALSE(now.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
    EXPECT_FALSE(now.c_iflag & (ICRNL | IXON));
    EXPECT_EQ(now.c_cc[VMIN], 1);
    EXPECT_EQ(now.c_oflag, before.c_oflag) << "output processing is left alone";

    raw.suspend();
    EXPECT_TRUE(same(pty.settings(), before));
    raw.resume();
    EXPECT_FALSE(pty.settings().c_lflag & ICANON);
  }
  EXPECT_TRUE(same(pty.settings(), before));
}

// A program that returns the carriage itself may have the driver's output
// processing off, and gets it back with the rest.
TEST(RawTerminalTest, OwnOutputTurnsOutputProcessingOffUntilTheEnd) {
  PseudoTerminal pty;
  ASSERT_GE(pty.slave(), 0);
  termios before = pty.settings();
  ASSERT_TRUE(before.c_oflag & OPOST);
  {
    RawTerminal raw(pty.slave(), /*own_output=*/true);
    EXPECT_FALSE(pty.settings().c_oflag & OPOST);
    raw.suspend();
    EXPECT_TRUE(same(pty.settings(), before)) << "an editor gets the terminal as it was";
    raw.resume();
    EXPECT_FALSE(pty.settings().c_oflag & OPOST);
  }
  EXPECT_TRUE(same(pty.settings(), before));
}

// Keys typed while the client starts must reach it: taking the terminal
// does not flush what waits to be read.
TEST(RawTerminalTest, KeysTypedBeforeRawModeAreKept) {
  PseudoTerminal pty;
  ASSERT_GE(pty.slave(), 0);
  ASSERT_EQ(write(pty.master(), "look\r", 5), 5);
  RawTerminal raw(pty.slave());
  ASSERT_TRUE(raw.active());
  char buffer[16] = {};
  ASSERT_EQ(fcntl(pty.slave(), F_SETFL, O_NONBLOCK), 0);
  ssize_t n = read(pty.slave(), buffer, sizeof buffer);
  // How the line end reads depends on when the terminal converted it.
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0).substr(0, 4), "look");
}

TEST(RawTerminalTest, NotATerminalIsLeftAlone) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  {
    RawTerminal raw(fds[0]);
    EXPECT_FALSE(raw.active());
    raw.suspend();
    raw.resume();
  }
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace zelbar
