// The automap: a ring of the last 999 directions walked, oldest first.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zelbar {

// n and s, e and w, u and d are each other's reverse; any other byte gives 0.
char reverse_direction(char letter);
bool is_direction(char letter);

class Automap {
 public:
  static constexpr int kRingSize = 1000;  // one place always stays empty
  static constexpr int kMaxSteps = kRingSize - 1;

  bool empty() const { return start_ == end_; }
  int step_count() const { return (end_ - start_ + kRingSize) % kRingSize; }

  // Records one step; when the map is full the oldest step is dropped.
  void add_step(char letter);
  // Records the same step `count` times.
  void add_steps(char letter, std::int64_t count);
  // Removes the newest step and gives it back; the map must not be empty.
  char remove_newest();
  void clear() { end_ = start_; }

  // Every step from the oldest to the newest ("map" in expressions).
  std::string map_text() const;
  // The steps in runs of equal letters, each run with its length when above 1:
  // n n n e s lists as "3nes".
  std::string runs() const;

 private:
  static int next(int position) { return (position + 1) % kRingSize; }
  std::array<char, kRingSize> ring_{};
  int start_ = 0;  // the oldest step
  int end_ = 0;    // where the next step goes
};

}  // namespace zelbar
