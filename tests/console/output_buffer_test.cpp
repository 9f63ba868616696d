// zelbar-cli's standard output on a pseudo-terminal: the writes go through
// a descriptor of the terminal's own that never blocks, so text that the
// terminal cannot take yet is held (up to a bound) instead of stopping the
// client, and every byte still arrives in order.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "console/output_buffer.h"

namespace zelbar {
namespace {

// A pseudo-terminal without output processing: what is read from the
// master side is what was written to the terminal.
class PtyPair {
 public:
  PtyPair() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    terminal_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
    termios raw{};
    tcgetattr(terminal_, &raw);
    cfmakeraw(&raw);
    tcsetattr(terminal_, TCSANOW, &raw);
  }
  ~PtyPair() {
    if (terminal_ >= 0) ::close(terminal_);
    close_master();
  }
  bool ok() const { return master_ >= 0 && terminal_ >= 0; }
  int terminal() const { return terminal_; }
  void close_master() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }
  // Reads until `count` bytes came or nothing more comes for a while.
  std::string read(std::size_t count) {
    std::string got;
    char buffer[8192];
    while (got.size() < count) {
      pollfd ready{master_, POLLIN, 0};
      if (::poll(&ready, 1, 2000) <= 0) break;
      ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }

 private:
  int master_ = -1;
  int terminal_ = -1;
};

std::string numbered_text(std::size_t size) {
  std::string text;
  for (int line = 0; text.size() < size; ++line) text += "line " + std::to_string(line) + " of the text\r\n";
  text.resize(size);
  return text;
}

TEST(OutputBufferOnATerminal, TextTheTerminalCannotTakeYetIsHeldWithoutWaiting) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  OutputBuffer out(pty.terminal());
  ASSERT_TRUE(out.write_without_waiting());
  // The descriptor the shell shares keeps blocking.
  EXPECT_EQ(fcntl(pty.terminal(), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(out.fd(), pty.terminal());

  // Nobody reads: a pseudo-terminal takes a few KiB, the rest is held and
  // the calls return (a waiting write would hang this test).
  const std::string text = numbered_text(OutputBuffer::kHoldLimit - 1);
  for (std::size_t at = 0; at < text.size(); at += 1000) out.append(std::string_view(text).substr(at, 1000));
  out.send_ready();
  EXPECT_GT(out.pending(), 0u);
  EXPECT_LE(out.pending(), OutputBuffer::kHoldLimit);

  std::thread reader([&] { EXPECT_TRUE(pty.read(text.size()) == text) << "bytes lost or out of order"; });
  out.flush();
  EXPECT_EQ(out.pending(), 0u);
  reader.join();
}

TEST(OutputBufferOnATerminal, MoreThanTheBoundWaitsForTheReaderAndArrivesInOrder) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  OutputBuffer out(pty.terminal());
  ASSERT_TRUE(out.write_without_waiting());
  const std::string text = numbered_text(4 * OutputBuffer::kHoldLimit + 12345);
  std::string got;
  std::thread reader([&] { got = pty.read(text.size()); });
  for (std::size_t at = 0; at < text.size(); at += 3000) {
    out.append(std::string_view(text).substr(at, 3000));
    ASSERT_LE(out.pending(), OutputBuffer::kHoldLimit);
  }
  out.flush();
  reader.join();
  EXPECT_TRUE(got == text) << "bytes lost or out of order (" << got.size() << " of " << text.size() << ")";
}

TEST(OutputBufferOnATerminal, AHungUpTerminalIsGone) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  OutputBuffer out(pty.terminal());
  ASSERT_TRUE(out.write_without_waiting());
  pty.close_master();
  out.append(numbered_text(OutputBuffer::kSendAt * 2));
  out.send_ready();
  EXPECT_TRUE(out.gone());
  EXPECT_EQ(out.pending(), 0u);
}

TEST(OutputBufferOnATerminal, APipeKeepsItsWaitingWrites) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  {
    OutputBuffer out(fds[1]);
    EXPECT_FALSE(out.write_without_waiting());
    EXPECT_EQ(out.fd(), fds[1]);
    out.append("text");
    out.send_ready();
    EXPECT_EQ(out.pending(), 0u);
  }
  char buffer[8];
  EXPECT_EQ(::read(fds[0], buffer, sizeof buffer), 4);
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace
}  // namespace zelbar
