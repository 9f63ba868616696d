/*
 * Parses the text of an editing function into a number and an argument, and runs what a binding's
 * number selects. The functions share the input line and the history's browse position. Browsing
 * saves the edited line in the slot it leaves, while entering or clearing a line puts the browse
 * position back on the slot for the next entry.
 */
#include "input/line_editor.h"

#include "defs/engine_error.h"
#include "defs/key_bindings.h"
#include "engine/engine.h"
#include "engine/parser.h"
#include "input/completion.h"
#include "input/history.h"
#include "input/user_input.h"

namespace zelbar {

// Without a space the whole text is the name. For example, "&to-history look" gives function 6
// with the argument "look", "&to-history " gives 6 with no argument, and an unknown name gives 0
// and drops whatever follows it.
ParsedEditingFunction parse_editing_function(std::string_view text) {
  std::size_t space = text.find(' ');
  std::string_view name = text.substr(0, space);
  ParsedEditingFunction parsed;
  for (std::size_t i = 0; i < kEditingFunctionNames.size(); ++i)
    if (kEditingFunctionNames[i] == name) parsed.function = static_cast<int>(i) + 1;
  if (parsed.function != 0 && space != std::string_view::npos && space + 1 < text.size())
    parsed.argument = std::string(text.substr(space + 1));
  return parsed;
}

std::string_view editing_function_name(int function) {
  if (function < 1 || function > static_cast<int>(kEditingFunctionNames.size())) return {};
  return kEditingFunctionNames[static_cast<std::size_t>(function) - 1];
}

void call_binding_function(UserInput& input, int function, const std::optional<std::string>& text) {
  switch (function) {
    case kRunBoundCommand: run_bound_command(input, text ? *text : std::string()); break;
    case kEnterLine: enter_line(input); break;
    case kCompleteWord: complete_word(input); break;
    case kCompleteLine: complete_line(input); break;
    case kPrevLine: prev_line(input); break;
    case kNextLine: next_line(input); break;
    case kToHistory: to_history(input, text); break;
    case kClearLine: clear_line(input); break;
    default: break;
  }
}

void run_bound_command(UserInput& input, std::string_view command) {
  Engine& engine = input.engine();
  input.line().hide();
  if (engine.option(kOptionKeyecho)) {
    engine.screen_write(input.highlight_on());
    engine.screen_write(command);
    engine.screen_write(input.highlight_off());
    engine.screen_write("\r\n", 2);
  } else if (!engine.option(kOptionCompact)) {
    engine.screen_write("\r\n", 2);
  }
  engine.set_error(kErrorNone);
  // The command runs from a copy owned here, so it does not depend on the caller's text while it
  // runs.
  std::string copy(command);
  run_instruction(engine, copy.data(), true, false, true);
  engine.set_history_depth(0);
}

void enter_line(UserInput& input) {
  Engine& engine = input.engine();
  HistoryRing& history = input.history();
  InputLine& line = input.line();
  // With "north" as the newest entry, "north" and "n" are not stored but "south" is; an empty
  // newest slot skips both the length and the duplicate test.
  const auto& newest = history.slot(history.slot_before_next(1));
  if (!newest || (line.length() >= 2 && *newest != line.text())) history_store(input, line.text());
  history.set_browse(history.next());
  engine.set_history_depth(0);
  line.hide();
  line.clear();
}

namespace {

// Keeps the line being edited in the slot being left, so that coming back
// finds it (an unfinished line, or an entry edited while browsing).
void browse_to(UserInput& input, int target) {
  HistoryRing& history = input.history();
  const auto& entry = history.slot(target);
  // An empty slot ends the browsing: line and position stay as they are.
  if (!entry) return;
  // A copy keeps the text independent of the ring, which set_slot writes to before the text is
  // shown.
  std::string shown = *entry;
  const auto& current = history.slot(history.browse());
  if (!current || *current != input.line().text()) history.set_slot(history.browse(), input.line().text());
  history.set_browse(target);
  input.line().replace(shown);
}

}  // namespace

void prev_line(UserInput& input) { browse_to(input, HistoryRing::wrap(input.history().browse() - 1)); }

void next_line(UserInput& input) { browse_to(input, HistoryRing::wrap(input.history().browse() + 1)); }

void to_history(UserInput& input, const std::optional<std::string>& argument) {
  if (argument) history_enter(input, *argument);
}

// Unlike enter_line, this drops the text without storing it.
void clear_line(UserInput& input) {
  if (input.line().length() == 0) return;
  input.line().hide();
  input.line().clear();
  input.history().set_browse(input.history().next());
}

}  // namespace zelbar
