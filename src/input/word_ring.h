// The word-completion list: a ring of 512 slots linked both ways, newest
// word first. Completion walks it from the head; duplicates of a word that
// completion used are taken out so that each word is offered once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelbar {

class WordRing {
 public:
  static constexpr int kSlots = 512;
  static constexpr std::uint8_t kDeduplicated = 1;

  struct Slot {
    std::optional<std::string> word;
    int next = 0;
    int prev = 0;
    std::uint8_t flags = 0;
  };

  WordRing();

  // The word goes to the head slot; the slot before it (the oldest word once
  // the ring is full) is emptied and becomes the new head.
  void add(std::string_view word);

  int head() const { return head_; }
  const Slot& slot(int index) const { return slots_[index]; }
  Slot& slot(int index) { return slots_[index]; }

  // Unlinks the slot and links it again just before the head, where the
  // next word is stored first.
  void move_before_head(int index);

  // Every stored word, oldest first (the order a definitions file keeps).
  std::vector<std::string_view> words_oldest_first() const;
  bool empty() const { return words_oldest_first().empty(); }

 private:
  std::array<Slot, kSlots> slots_;
  int head_ = 0;
};

// Splits the text at the delimiters and adds every piece of three or more
// bytes that does not begin with "#", in order.
void add_words_of_line(WordRing& ring, std::string_view text, std::string_view delimiters);

}  // namespace zelbar
