#include "engine/server_text.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <string>

#include "defs/actions.h"
#include "defs/engine_error.h"
#include "defs/markers.h"
#include "defs/text_utils.h"
#include "engine/engine.h"
#include "engine/options.h"
#include "engine/parser.h"
#include "engine/substitution.h"

namespace zelbar {

DynString& prompt_variable(Engine& engine) { return engine.variables().prompt(); }
DynString& last_line_variable(Engine& engine) { return engine.variables().last_line(); }

namespace {

void reset_line_state(Engine& engine) {
  engine.server_text().isprompt_length() = 0;
  engine.set_prompt_status(0);
  prompt_variable(engine).clear();
}

void drop_prompt(Engine& engine) {
  engine.set_prompt_status(0);
  prompt_variable(engine).clear();
  engine.screen_print("malloc(prompt)");
}

// An unfinished line narrower than the terminal: a prompt candidate.
std::int32_t process_unfinished_line(Engine& engine, char* line, std::int32_t length, std::int32_t used,
                                     std::int32_t shown) {
  ServerText& state = engine.server_text();
  // A cut prompt earlier in this block is shown before its rest goes on.
  if (state.isprompt_length() != 0 && prompt_variable(engine).length() > 0 && engine.prompt_status() == 1) {
    show_prompt(engine);
    engine.screen_write("\r\n", 2);
  }
  reset_line_state(engine);
  if (length > 0) {
    std::int32_t taken = try_prompt(engine, line, length);
    if (taken != 0) used = taken;
    // Already on the screen: the prompt is kept, not shown a second time.
    if (shown >= length) engine.set_prompt_status(0);
  }
  return used;
}

void process_complete_line(Engine& engine, char* line, std::int32_t length, std::int32_t shown) {
  reset_line_state(engine);
  if (length == 0) {
    print_with_markers(engine, line, 0, true);  // after a shown "\r" too: the line end
    return;
  }
  if (!last_line_variable(engine).assign(line, length)) {
    engine.report_error();
    return;
  }
  bool swallowed = run_first_action(engine, engine.actions().actions(), false, line, length);
  shown = std::min(shown, length);
  if (!swallowed || engine.option(kOptionAutoprint)) print_with_markers(engine, line + shown, length - shown, true);
}

}  // namespace

void process_server_text(Engine& engine, char* text, int n) {
  prompt_variable(engine).clear();
  std::int32_t remaining = n;
  while (remaining > 0) {
    std::int32_t used = process_one_line(engine, text, remaining);
    text += used;
    remaining -= used;
  }
}

std::int32_t process_one_line(Engine& engine, char* text, std::int32_t remaining) {
  // A line starts clean: an error left over from a typed line must not
  // stop this line's action.
  engine.set_error(kErrorNone);
  const std::int32_t shown = std::exchange(engine.server_text().shown_prefix(), 0);
  char* lf = static_cast<char*>(std::memchr(text, '\n', static_cast<std::size_t>(remaining)));
  std::int32_t length = lf ? static_cast<std::int32_t>(lf - text) : remaining;
  std::int32_t used = lf ? length + 1 : remaining;
  if (lf) *lf = 0;
  // The CR of a CR LF line end is part of the line end, not of the line:
  // captures and regular expressions must not see it.
  bool cr_end = lf && length > 0 && text[length - 1] == '\r';
  if (cr_end) text[--length] = 0;
  int width = engine.terminal_width();
  if (!lf && visible_width(text, width) < width)
    used = process_unfinished_line(engine, text, length, used, shown);
  else
    process_complete_line(engine, text, length, shown);
  engine.set_error(kErrorNone);
  if (cr_end) text[length] = '\r';
  if (lf) *lf = '\n';
  // A prompt that took only the start of a shown line leaves the rest, on
  // the screen too, to be processed as a line of its own.
  if (shown > used) engine.server_text().shown_prefix() = shown - used;
  return used;
}

std::int32_t try_prompt(Engine& engine, char* line, std::int32_t length) {
  std::int8_t& isprompt = engine.server_text().isprompt_length();
  isprompt = 0;
  bool matched = run_first_action(engine, engine.actions().prompts(), true, line, length);
  if (matched && isprompt != 0) {
    if (isprompt > 0 && isprompt <= length) {
      length = isprompt;
      engine.set_prompt_status(1);
    }
    return length;
  }
  if (!prompt_variable(engine).assign(line, length)) {
    drop_prompt(engine);
    return 0;
  }
  engine.set_prompt_status(1);
  return length;
}

bool run_first_action(Engine& engine, ActionList& list, bool prompts, const char* text, std::int32_t length) {
  MatchOffsets offsets;
  const bool strip_all = engine.options().on(kOptionStripmatch);
  std::optional<PlainLine> plain;
  if (strip_all || list.has_plain_labels()) plain.emplace(text, length, strip_all);
  bool matched_plain = false;
  ActionNode* node = list.first_match(engine, text, length, offsets, plain ? &*plain : nullptr, &matched_plain);
  if (!node) return false;
  // The captures hold the text that matched; the prompt stays the line.
  const char* const line = text;
  const std::int32_t line_length = length;
  if (matched_plain) {
    text = plain->text().data();
    length = static_cast<std::int32_t>(plain->text().size());
  }
  push_param_frame(engine);
  if (engine.error() != kErrorNone) return false;
  engine.set_error(kErrorNone);
  set_params_from_match(engine, text, offsets.first.data(), offsets.last.data());
  if (engine.error() != kErrorNone) {
    // The level opened for this call is closed again, or every such
    // failure would leave one more level open.
    int error = engine.error();
    pop_param_frame(engine);
    engine.set_error(error);
    return false;
  }
  if (prompts) prompt_variable(engine).assign(line, line_length);
  // The body may redefine or delete its own action: run a copy.
  std::string body = node->command;
  run_instruction(engine, body.data(), false, true, true);
  engine.set_history_depth(0);
  int error = engine.error();
  if (error != kErrorStackOverflow && error != kErrorStackUnderflow) pop_param_frame(engine);
  return engine.error() == kErrorNone;
}

void show_prompt(Engine& engine) {
  DynString& prompt = prompt_variable(engine);
  if (prompt.length() > 0 && engine.prompt_status() == 1) {
    int kept_error = engine.error();
    engine.set_error(kErrorNone);
    DynString& display = engine.server_text().display();
    if (!apply_markers(engine, display, prompt.c_str(), prompt.length())) {
      drop_prompt(engine);
      return;
    }
    engine.screen_write(display.c_str(), display.length());
    engine.set_error(kept_error);
  }
  engine.set_prompt_status(0);
}

namespace {

void store_isprompt(Engine& engine, std::int32_t value) {
  std::int8_t& isprompt = engine.server_text().isprompt_length();
  isprompt = static_cast<std::int8_t>(value & 0xFF);
  DynString& prompt = prompt_variable(engine);
  if (isprompt >= 0 && prompt.length() > isprompt) prompt.truncate(isprompt);
}

}  // namespace

void set_isprompt(Engine& engine, std::int32_t value) {
  if (value == 0) {
    engine.server_text().isprompt_length() = -1;
  } else if (value > 0) {
    store_isprompt(engine, value);
  } else if (value >= -9) {
    const DynString* parameter = engine.variables().text_at(-value);
    if (parameter && !parameter->is_null()) store_isprompt(engine, parameter->length());
  }
}

}  // namespace zelbar
