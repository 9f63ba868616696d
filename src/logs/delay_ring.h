// The delay ring: the most recent displayed text, held in memory so that a
// capture or movie started now also gets what was shown just before.
// A text ring of S bytes and an entry ring of S / 16 slots; one slot always
// stays free, so it holds at most S / 16 - 1 pieces.
#pragma once

#include <cstdint>
#include <memory>

#include "logs/log_entry.h"

namespace zelbar {

class DelayRing {
 public:
  static constexpr std::int32_t kMinimumSize = 1000;
  static constexpr std::int32_t kBytesPerEntry = 16;

  struct Entry {
    LogKind kind;
    std::int32_t delay;
    std::int32_t position;  // of its text (0-terminated) in the text ring
  };

  // 0 when disabled.
  std::int32_t size() const { return size_; }
  bool enabled() const { return size_ != 0; }
  bool empty() const { return head_ == tail_; }
  std::int32_t entry_slots() const { return slots_; }
  std::int32_t entry_count() const { return empty() ? 0 : (tail_ - head_ + slots_) % slots_; }

  // Drops the rings (they must have been flushed) and makes new ones; size 0
  // disables the ring. False when memory ran out: the ring is then disabled.
  bool reallocate(std::int32_t size);

  // Adds n bytes of text, first pushing out to `out` the oldest pieces that
  // are in the way. False, and nothing changes, when the text can never fit.
  bool add(const char* text, std::int32_t n, LogKind kind, std::int32_t delay, LogEntryWriter& out);
  // Writes every piece to `out`, oldest first, and empties the ring.
  void flush(LogEntryWriter& out);
  // The oldest piece waits no time: a movie should not start with a sleep.
  void clear_oldest_delay();

 private:
  bool entries_full() const { return (tail_ + 1) % slots_ == head_; }
  std::int32_t free_text_room() const;
  void write_oldest_and_drop(LogEntryWriter& out);
  void reset_positions() { head_ = tail_ = read_ = write_ = 0; }

  std::unique_ptr<char[]> text_;
  std::unique_ptr<Entry[]> entries_;
  std::int32_t size_ = 0;
  std::int32_t slots_ = 0;
  std::int32_t head_ = 0;   // oldest entry
  std::int32_t tail_ = 0;   // next free entry
  std::int32_t read_ = 0;   // start of the oldest entry's text
  std::int32_t write_ = 0;  // where the next text may go
};

}  // namespace zelbar
