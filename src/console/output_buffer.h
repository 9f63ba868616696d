// Standard output of zelbar-cli. What the engine writes is collected and
// written in large calls: every write into a terminal wakes its reader, and
// many small ones cost more than the text.
//
// On a terminal the writes go through a descriptor of their own that never
// blocks, so the client keeps reading and formatting while the terminal
// drains what it was given: a pseudo-terminal holds only a few KiB, and a
// write that waits for all of a large buffer would leave one side idle
// while the other works.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelbar {

class OutputBuffer {
 public:
  // The largest single write.
  static constexpr std::size_t kLimit = 64 * 1024;
  // On a terminal written without waiting: once this much is held, what it
  // takes now is written, so it keeps being fed while text is made...
  static constexpr std::size_t kSendAt = 16 * 1024;
  // ... and holding more than this waits for it, so a slow terminal slows
  // the client down instead of growing the memory.
  static constexpr std::size_t kHoldLimit = 64 * 1024;

  explicit OutputBuffer(int fd) : fd_(fd) {}
  ~OutputBuffer();
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // When the output is a terminal: from now on the writes go through a
  // descriptor of that terminal opened once more without blocking. The
  // original descriptor (shared with the shell) keeps its own flags.
  // False when that could not be done: the writes stay as they were.
  bool write_without_waiting();
  // Where the writes go (to watch for room while text is held).
  int fd() const { return own_fd_ >= 0 ? own_fd_ : fd_; }

  // Holds the bytes; writes some of them once enough are waiting.
  void append(std::string_view bytes);
  void append(char byte) { append(std::string_view(&byte, 1)); }
  // Writes what the output takes now; without the descriptor that never
  // blocks, that is everything.
  void send_ready();
  // Writes everything held, waiting as long as the output needs.
  void flush();
  std::size_t pending() const { return pending_.size() - sent_; }
  // A closed pipe or a hung-up terminal: nothing more can be shown.
  bool gone() const { return gone_; }

 private:
  // One write of at most kLimit. False when the output takes nothing now.
  bool write_once();
  // Writes until at most `keep` bytes are held, waiting for room.
  void drain_to(std::size_t keep);
  void forget_sent();

  int fd_;
  int own_fd_ = -1;  // the terminal opened again without blocking
  std::string pending_;
  std::size_t sent_ = 0;  // of pending_, already written
  bool gone_ = false;     // the output was closed: nothing more can be shown
};

}  // namespace zelbar
