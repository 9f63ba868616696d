/*
 * Completes the word before the cursor from the ring of known words, or the whole line from the
 * history. Both commands keep their place in the input's CompletionState and ask the key bindings
 * which function ran last: a repeated press goes on from the last offer, while another key in
 * between starts a new search. When the candidates run out, the typed text comes back and the next
 * press starts over.
 */
#include "input/completion.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "defs/key_bindings.h"
#include "engine/engine.h"
#include "input/line_editor.h"
#include "input/user_input.h"

namespace zelbar {

namespace {

struct WordCandidate {
  int slot = -1;
  std::string rest;
};

// The first word after `start` that extends the prefix and still fits the line.
WordCandidate find_word(const WordRing& ring, int start, std::string_view prefix, int line_length) {
  int slot = ring.slot(start).next;
  // The walk ends at the first empty slot or after one full round. A word equal to the prefix is
  // passed over, since it would add nothing; an empty prefix matches any non-empty word.
  for (int steps = 0; steps < WordRing::kSlots && ring.slot(slot).word; ++steps, slot = ring.slot(slot).next) {
    const std::string& word = *ring.slot(slot).word;
    if (word.size() <= prefix.size() || word.compare(0, prefix.size(), prefix) != 0) continue;
    std::string_view rest = std::string_view(word).substr(prefix.size());
    if (line_length + static_cast<int>(rest.size()) > InputLine::kMaxLength) continue;
    return {slot, std::string(rest)};
  }
  return {};
}

// Takes out the later copies of the word just used, so that the next press
// offers another word.
void remove_duplicates(WordRing& ring, int chosen) {
  WordRing::Slot& word = ring.slot(chosen);
  if (word.flags & WordRing::kDeduplicated) return;
  word.flags |= WordRing::kDeduplicated;
  int slot = word.next;
  for (int steps = 0; steps < WordRing::kSlots && ring.slot(slot).word; ++steps) {
    WordRing::Slot& later = ring.slot(slot);
    // Read before the slot is moved, because moving it changes its links.
    int following = later.next;
    if (*later.word == *word.word) {
      bool already_deduplicated = (later.flags & WordRing::kDeduplicated) != 0;
      word.flags |= later.flags;
      later.flags &= WordRing::kDeduplicated;
      later.word.reset();
      // An emptied slot left in the middle would end find_word's walk there and hide the words
      // behind it.
      ring.move_before_head(slot);
      // This copy had its own later duplicates taken out when it was chosen, so the walk can stop.
      if (already_deduplicated) return;
    }
    slot = following;
  }
}

// Puts `rest` after the cursor in place of the `old_length` characters there
// and redraws from the cursor; the cursor stays after the prefix.
void replace_after_cursor(InputLine& line, int old_length, const std::string& rest) {
  int cursor = line.cursor();
  // Must come before the text changes, while the line still holds the characters whose cells are
  // being cleared.
  line.insert_cells(-line.cells_after_cursor());
  line.mutable_text().replace(static_cast<std::size_t>(cursor), static_cast<std::size_t>(old_length), rest);
  line.echo_text(std::string_view(line.text()).substr(static_cast<std::size_t>(cursor)));
  // The offset counts back from the end: cursor 4 in a line of 6 gives -2.
  line.set_cursor_offset(cursor - line.length());
}

}  // namespace

// With "presto" and then "press" in the ring, "pres" first becomes "presto" with the cursor still
// after "pres". The next press swaps "to" for "s", and a third finds nothing and removes the "s".
void complete_word(UserInput& input) {
  Engine& engine = input.engine();
  InputLine& line = input.line();
  CompletionState& state = input.completion();
  int cursor = line.cursor();
  int previous = 0;
  int search_start = input.words().head();
  // The last two conditions keep the remembered lengths inside the current line, so the substr and
  // replace positions below stay valid.
  bool repeat = input.bindings().last_function() == kCompleteWord && state.completion_length > 0 &&
                state.completion_prefix_length <= cursor &&
                cursor + state.completion_length <= line.length();
  if (repeat) {
    previous = state.completion_length;
    search_start = state.completion_slot;
  } else {
    std::string_view delimiters = engine.delimiters().current();
    int start = cursor;
    while (start > 0 && delimiters.find(line.text()[static_cast<std::size_t>(start) - 1]) == std::string_view::npos)
      --start;
    state.completion_prefix_length = cursor - start;
  }
  std::string_view prefix = std::string_view(line.text()).substr(
      static_cast<std::size_t>(cursor - state.completion_prefix_length),
      static_cast<std::size_t>(state.completion_prefix_length));
  state.completion_length = 0;
  // The text offered last time is about to be replaced, so it does not count towards the length
  // limit.
  WordCandidate found = find_word(input.words(), search_start, prefix, line.length() - previous);
  if (found.slot >= 0) {
    state.completion_slot = found.slot;
    state.completion_length = static_cast<int>(found.rest.size());
  }
  // The prefix is a view into the line and is not used after this edit.
  if (found.slot >= 0 || previous > 0) replace_after_cursor(line, previous, found.rest);
  if (found.slot >= 0) remove_duplicates(input.words(), found.slot);
}

// With "look", "north" and "lock" in the history, newest last, "lo" becomes "lock", then "look",
// then "lo" again.
void complete_line(UserInput& input) {
  InputLine& line = input.line();
  CompletionState& state = input.completion();
  const HistoryRing& history = input.history();
  if (input.bindings().last_function() != kCompleteLine) {
    state.line_completion_prefix_length = line.length();
    // The next free position stands for the typed text itself; reaching it again means that the
    // whole history has been walked.
    state.line_completion_slot = state.line_completion_start = history.next();
  }
  // The line may have been edited since the last press.
  int prefix_length = std::min(state.line_completion_prefix_length, line.length());
  std::string prefix = line.text().substr(0, static_cast<std::size_t>(prefix_length));
  int slot = HistoryRing::wrap(state.line_completion_slot - 1);
  for (;; slot = HistoryRing::wrap(slot - 1)) {
    if (slot == state.line_completion_start) break;
    if (slot == state.line_completion_slot) return;
    // Offered entries begin with the typed prefix, so the line's own first characters still serve
    // for the comparison. If the line has been cut shorter than the prefix, no entry matches.
    const auto& entry = history.slot(slot);
    if (entry && entry->size() >= static_cast<std::size_t>(state.line_completion_prefix_length) &&
        entry->compare(0, static_cast<std::size_t>(state.line_completion_prefix_length), line.text(), 0,
                       static_cast<std::size_t>(state.line_completion_prefix_length)) == 0)
      break;
  }
  // Nothing matched and no entry was on offer, so the line is left untouched.
  if (slot == state.line_completion_start && slot == state.line_completion_slot) return;
  state.line_completion_slot = slot;
  line.replace(slot == state.line_completion_start ? prefix : std::string(*history.slot(slot)));
}

}  // namespace zelbar
