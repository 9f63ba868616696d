#include "logs/delay_ring.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

namespace zelbar {

bool DelayRing::reallocate(std::int32_t size) {
  text_.reset();
  entries_.reset();
  size_ = slots_ = 0;
  reset_positions();
  if (size <= 0) return true;
  std::int32_t slots = size / kBytesPerEntry;
  text_.reset(new (std::nothrow) char[static_cast<std::size_t>(size)]);
  entries_.reset(new (std::nothrow) Entry[static_cast<std::size_t>(slots)]);
  if (!text_ || !entries_) {
    text_.reset();
    entries_.reset();
    return false;
  }
  size_ = size;
  slots_ = slots;
  return true;
}

// Room for a new text, keeping a gap before the oldest text so that the
// write position never catches up with the read position.
std::int32_t DelayRing::free_text_room() const {
  if (read_ > write_) return read_ - write_ - 2;
  if (read_ == 0) return size_ - write_ - 1;
  return std::max(size_ - write_ - 1, read_ - 1);
}

void DelayRing::write_oldest_and_drop(LogEntryWriter& out) {
  const Entry& oldest = entries_[head_];
  out.write_log_entry(oldest.kind, oldest.delay, std::string_view(text_.get() + oldest.position));
  head_ = (head_ + 1) % slots_;
  if (empty())
    reset_positions();
  else
    read_ = entries_[head_].position;
}

bool DelayRing::add(const char* text, std::int32_t n, LogKind kind, std::int32_t delay, LogEntryWriter& out) {
  if (!enabled() || n + 1 >= size_) return false;
  while (entries_full() || free_text_room() < n + 1) write_oldest_and_drop(out);
  std::int32_t position = write_;
  // Too little room before the end of the ring: the text starts over at 0.
  if (read_ < write_ && size_ - write_ < n + 2) position = 0;
  std::memcpy(text_.get() + position, text, static_cast<std::size_t>(n));
  text_[position + n] = 0;
  entries_[tail_] = Entry{kind, delay, position};
  write_ = position + n + 1;
  if (write_ == size_) write_ = 0;
  tail_ = (tail_ + 1) % slots_;
  return true;
}

void DelayRing::flush(LogEntryWriter& out) {
  while (!empty()) write_oldest_and_drop(out);
  reset_positions();
}

void DelayRing::clear_oldest_delay() {
  if (!empty()) entries_[head_].delay = 0;
}

}  // namespace zelbar
