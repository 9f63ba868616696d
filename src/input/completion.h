// Completion: "&complete-word" completes the word before the cursor from
// the completion words, "&complete-line" the whole line from the history.
// Pressed again, each offers the next candidate, and finally the line as
// typed.
#pragma once

namespace zelbar {

class Engine;
class UserInput;

struct CompletionState {
  // Word completion: the characters the last press supplied (0 when it found
  // nothing), the prefix it completed, and the ring slot of the word used.
  int completion_length = 0;
  int completion_prefix_length = 0;
  int completion_slot = 0;
  // Line completion.
  int line_completion_slot = 127;
  int line_completion_prefix_length = 0;
  int line_completion_start = 0;
};

void complete_word(UserInput& input);
void complete_line(UserInput& input);

}  // namespace zelbar
