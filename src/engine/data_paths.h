// The engine's two buffered data paths as objects of their own: the screen
// buffer that collects what goes to the terminal, and the receive buffer that
// collects server bytes until they are processed. Each keeps its own fill
// and bounds; the engine decides when they are flushed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zelbar {

// Bytes on their way to the terminal, at most kSize at a time.
class ScreenBuffer {
 public:
  static constexpr int kSize = 2048;
  int fill() const { return fill_; }
  bool full() const { return fill_ == kSize; }
  const unsigned char* data() const { return bytes_.data(); }
  // Copies as much as fits; returns how many bytes were taken.
  std::int32_t append(const char* bytes, std::int32_t n);
  // Moves the buffered bytes into out and empties the buffer, so that bytes
  // written while out is being interpreted start a new fill.
  int take(std::array<unsigned char, kSize>& out);

 private:
  std::array<unsigned char, kSize> bytes_{};
  int fill_ = 0;
};

// Server bytes waiting to be processed, at most kSize at a time, always
// followed by a zero byte so the processing can read them as text.
class ReceiveBuffer {
 public:
  static constexpr int kSize = 2048;
  int fill() const { return fill_; }
  bool full() const { return fill_ == kSize; }
  char last() const { return fill_ > 0 ? bytes_[static_cast<std::size_t>(fill_ - 1)] : 0; }
  std::int32_t append(const char* bytes, std::int32_t n);
  // The length up to and including the last line feed; the whole fill when
  // there is none.
  int complete_lines() const;
  // Where the unfinished last line starts: after the last line feed, 0 when there is none.
  int fragment_start() const;
  // The buffered text, zero-terminated at the fill.
  char* text();
  // Drops the first length bytes (processed), keeping the rest at the front;
  // the byte that stood right after them is the held byte.
  void consume(int length);
  unsigned char held_byte() const { return held_byte_; }

 private:
  std::array<char, kSize + 1> bytes_{};
  int fill_ = 0;
  unsigned char held_byte_ = 0;
};

}  // namespace zelbar
