/*
 * Keeps completion words in a ring where add leaves the head empty for the next word, so it fills
 * at most 511 of the 512 slots.
 */
#include "input/word_ring.h"

namespace zelbar {

WordRing::WordRing() {
  for (int i = 0; i < kSlots; ++i) {
    slots_[i].next = (i + 1) % kSlots;
    slots_[i].prev = (i + kSlots - 1) % kSlots;
  }
}

void WordRing::add(std::string_view word) {
  Slot& slot = slots_[head_];
  slot.word = std::string(word);
  slot.flags = 0;
  int before = slot.prev;
  move_before_head(before);
  head_ = before;
  slots_[head_].word.reset();
}

void WordRing::move_before_head(int index) {
  if (index == head_) return;
  Slot& moved = slots_[index];
  slots_[moved.prev].next = moved.next;
  slots_[moved.next].prev = moved.prev;
  // Read only after the unlinking, which changes it when index was the slot just before the head.
  int before = slots_[head_].prev;
  moved.prev = before;
  moved.next = head_;
  slots_[before].next = index;
  slots_[head_].prev = index;
}

std::vector<std::string_view> WordRing::words_oldest_first() const {
  std::vector<std::string_view> words;
  // Starts behind the empty head and stops at the first empty slot; the walk goes from newest to
  // oldest, hence the reversal.
  for (int i = slots_[head_].next, n = 0; n < kSlots && slots_[i].word; i = slots_[i].next, ++n)
    words.push_back(*slots_[i].word);
  return {words.rbegin(), words.rend()};
}

void add_words_of_line(WordRing& ring, std::string_view text, std::string_view delimiters) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(delimiters, start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    // With a space as delimiter, "get #wait at axe" adds "get" and "axe".
    if (piece.size() >= 3 && piece[0] != '#') ring.add(piece);
    start = end + 1;
  }
}

}  // namespace zelbar
