#include "logs/automap.h"

#include <cstring>

namespace zelbar {

namespace {
// The order matters: each letter's reverse is its neighbour in the pair.
constexpr char kDirections[] = "nsewud";
}  // namespace

bool is_direction(char letter) { return letter != 0 && std::strchr(kDirections, letter) != nullptr; }

char reverse_direction(char letter) {
  if (!is_direction(letter)) return 0;
  auto index = std::strchr(kDirections, letter) - kDirections;
  return kDirections[index ^ 1];
}

void Automap::add_step(char letter) {
  ring_[end_] = letter;
  end_ = next(end_);
  if (end_ == start_) start_ = next(start_);
}

void Automap::add_steps(char letter, std::int64_t count) {
  // Beyond a full map's worth, earlier steps would only be dropped again.
  if (count > kMaxSteps) count = kMaxSteps;
  for (std::int64_t i = 0; i < count; ++i) add_step(letter);
}

char Automap::remove_newest() {
  end_ = (end_ + kRingSize - 1) % kRingSize;
  return ring_[end_];
}

std::string Automap::map_text() const {
  std::string text;
  text.reserve(static_cast<std::size_t>(step_count()));
  for (int p = start_; p != end_; p = next(p)) text += ring_[p];
  return text;
}

std::string Automap::runs() const {
  std::string steps = map_text();
  std::string listing;
  for (std::size_t i = 0; i < steps.size();) {
    std::size_t j = i;
    while (j < steps.size() && steps[j] == steps[i]) ++j;
    if (j - i > 1) listing += std::to_string(j - i);
    listing += steps[i];
    i = j;
  }
  return listing;
}

}  // namespace zelbar
