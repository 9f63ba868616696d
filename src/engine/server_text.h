// Server text processing: each block from the server is cut into lines;
// lines run the first matching action and are displayed with markers unless
// an action swallowed them; a short unfinished last line is a prompt
// candidate, kept in `prompt` and shown by show_prompt.
#pragma once

#include <cstdint>

#include "defs/dyn_string.h"

namespace zelbar {

class Engine;
class ActionList;

// The per-line state of server-text processing.
class ServerText {
 public:
  explicit ServerText(DynContext& context) : display_(context) {}

  // Set by "#isprompt": 0 none, -1 the whole line, a positive byte count.
  std::int8_t& isprompt_length() { return isprompt_length_; }
  // Where the prompt is displayed with its markers applied.
  DynString& display() { return display_; }
  // Bytes at the start of the first line of the next processing already on
  // the screen (an unfinished line shown while its matching waited): only
  // the rest is displayed.
  std::int32_t& shown_prefix() { return shown_prefix_; }

 private:
  std::int8_t isprompt_length_ = 0;
  std::int32_t shown_prefix_ = 0;
  DynString display_;
};

// The string variables `prompt` and `last_line`.
DynString& prompt_variable(Engine& engine);
DynString& last_line_variable(Engine& engine);

// Processes the first n bytes of text; text[n] is a terminator.
void process_server_text(Engine& engine, char* text, int n);
// Processes the line at the start of text (up to its LF, or all of it) and
// returns the bytes used.
std::int32_t process_one_line(Engine& engine, char* text, std::int32_t remaining);
// Tries a prompt candidate; returns the bytes taken as prompt, or 0.
std::int32_t try_prompt(Engine& engine, char* line, std::int32_t length);
// Runs the first definition of the list that matches the text; true when
// one ran and left no error. For the prompt list, `prompt` becomes the text first.
bool run_first_action(Engine& engine, ActionList& list, bool prompts, const char* text, std::int32_t length);
// Displays the stored prompt when it is due.
void show_prompt(Engine& engine);
// What "#isprompt" does with its value.
void set_isprompt(Engine& engine, std::int32_t value);

}  // namespace zelbar
