/*
 * Stores submitted lines in the ring, and lists them or runs one again. Storing also offers the
 * line's words for completion, except while definitions load. Listing and running both find a line
 * by its age, counted back from the slot that is written next.
 */
#include "input/history.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/parser.h"
#include "input/user_input.h"

namespace zelbar {

void history_store(UserInput& input, std::string_view text) {
  Engine& engine = input.engine();
  input.history().store_line(text);
  // A definitions file brings its words on lines of their own.
  if (!engine.loading_definitions()) add_words_of_line(input.words(), text, engine.delimiters().current());
}

void history_enter(UserInput& input, std::string_view text) {
  history_store(input, text);
  HistoryRing& history = input.history();
  history.set_browse(history.next());
}

void history_list(UserInput& input, int count) {
  Engine& engine = input.engine();
  if (count == 0) count = engine.lines() - 1;
  // Age 128 would wrap round to slot `next` itself, so 127 is the furthest back.
  count = std::clamp(count, 0, HistoryRing::kSlots - 1);
  const HistoryRing& history = input.history();
  bool listed = false;
  for (int age = count; age >= 1; --age) {
    const auto& line = history.slot(history.slot_before_next(age));
    if (!line) continue;
    engine.print_message("#%2d: %s\r\n", age, line->c_str());
    listed = true;
  }
  if (!listed) engine.screen_print("\r\n");
}

void history_run(UserInput& input, int back) {
  Engine& engine = input.engine();
  const HistoryRing& history = input.history();
  const auto& line = history.slot(history.slot_before_next(std::min(back, HistoryRing::kSlots - 1)));
  if (!line) return;
  // The slot is const here and run_line takes writable characters, so it gets a copy that later
  // stores cannot change.
  std::string copy = *line;
  run_line(engine, copy.data(), false);
}

}  // namespace zelbar
