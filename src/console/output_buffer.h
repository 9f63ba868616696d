// Standard output of zelbar-cli. What the engine writes during one pass of
// the main loop is collected and written in one call: every write into a
// terminal wakes its reader, and many small ones cost more than the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelbar {

class OutputBuffer {
 public:
  // The largest single write.
  static constexpr std::size_t kLimit = 64 * 1024;

  explicit OutputBuffer(int fd) : fd_(fd) {}
  ~OutputBuffer() { flush(); }
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // Holds the bytes; writes once kLimit bytes are waiting.
  void append(std::string_view bytes);
  void append(char byte) { append(std::string_view(&byte, 1)); }
  // Writes everything held (before the loop waits, so echo is never late).
  void flush();
  std::size_t pending() const { return pending_.size(); }
  // A closed pipe or a hung-up terminal: nothing more can be shown.
  bool gone() const { return gone_; }

 private:
  int fd_;
  std::string pending_;
  bool gone_ = false;  // the output was closed: nothing more can be shown
};

}  // namespace zelbar
