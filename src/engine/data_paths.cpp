/*
 * Moves bytes through two fixed arrays. Appending may take only part of the input, so the caller
 * must use the returned count and offer the rest after emptying the buffer.
 */
#include "engine/data_paths.h"

#include <algorithm>
#include <cstring>

namespace zelbar {

std::int32_t ScreenBuffer::append(const char* bytes, std::int32_t n) {
  std::int32_t run = std::min(n, kSize - fill_);
  std::memcpy(bytes_.data() + fill_, bytes, static_cast<std::size_t>(run));
  fill_ += run;
  return run;
}

int ScreenBuffer::take(std::array<unsigned char, kSize>& out) {
  int fill = fill_;
  std::memcpy(out.data(), bytes_.data(), static_cast<std::size_t>(fill));
  fill_ = 0;
  return fill;
}

std::int32_t ReceiveBuffer::append(const char* bytes, std::int32_t n) {
  std::int32_t run = std::min(n, kSize - fill_);
  std::memcpy(bytes_.data() + fill_, bytes, static_cast<std::size_t>(run));
  fill_ += run;
  return run;
}

int ReceiveBuffer::complete_lines() const {
  for (int i = fill_ - 1; i >= 0; --i)
    if (bytes_[static_cast<std::size_t>(i)] == '\n') return i + 1;
  return fill_;
}

// "ab\ncd" gives 3 and "ab\n" also gives 3, its fill; "abc" has no line feed and gives 0.
int ReceiveBuffer::fragment_start() const {
  const int complete = complete_lines();
  return complete == fill_ && (fill_ == 0 || bytes_[static_cast<std::size_t>(fill_ - 1)] != '\n') ? 0 : complete;
}

char* ReceiveBuffer::text() {
  bytes_[static_cast<std::size_t>(fill_)] = 0;
  return bytes_.data();
}

void ReceiveBuffer::consume(int length) {
  // Length must lie between 0 and the fill. The byte is read before the move overwrites it.
  held_byte_ = static_cast<unsigned char>(bytes_[static_cast<std::size_t>(length)]);
  int rest = fill_ - length;
  // The ranges can overlap, which memcpy does not allow.
  std::memmove(bytes_.data(), bytes_.data() + length, static_cast<std::size_t>(rest));
  fill_ = rest;
}

}  // namespace zelbar
