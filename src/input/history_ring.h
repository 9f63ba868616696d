// The ring of the last 128 lines the user submitted, and the two indexes the
// history browsing keys and "#history" move through it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zelbar {

class HistoryRing {
 public:
  static constexpr int kSlots = 128;

  // Stores a copy in slot `next` and advances `next`.
  void store_line(std::string_view text);

  // A slot may hold an empty line (the unfinished line saved while browsing),
  // which is not the same as holding nothing.
  const std::optional<std::string>& slot(int index) const { return slots_[wrap(index)]; }
  void set_slot(int index, std::string_view text) { slots_[wrap(index)] = std::string(text); }

  int next() const { return next_; }
  int browse() const { return browse_; }
  void set_browse(int index) { browse_ = wrap(index); }
  // The slot `back` places before `next` (1 is the newest line).
  int slot_before_next(int back) const { return wrap(next_ - back); }

  static int wrap(int index) { return ((index % kSlots) + kSlots) % kSlots; }

 private:
  std::array<std::optional<std::string>, kSlots> slots_{};
  int next_ = 0;
  int browse_ = 0;
};

}  // namespace zelbar
