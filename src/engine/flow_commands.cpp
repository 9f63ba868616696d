// The control-flow commands: "#if", "#do", "#for", "#while" and "#nice".
#include <cinttypes>
#include <climits>
#include <cstring>

#include "defs/engine_error.h"
#include "defs/text_utils.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/parser.h"
#include "eval/evaluate.h"
#include "engine/substitution.h"

namespace zelbar {

namespace {

// A loop body runs at most this many times before the loop gives up.
constexpr int kLoopLimit = 10000;

bool error_set(Engine& engine) { return engine.error() != kErrorNone; }

// Skips spaces and reads "(expr)" as a number; false after "#command: " and
// the error report. The cursor ends past ")" and one following space.
bool read_condition(Engine& engine, char*& cursor, const char* command, std::int32_t& value) {
  cursor = skip_space_chars(cursor);
  if (*cursor != '(') {
    engine.fail_command(command, kErrorMissingLeftParen);
    return false;
  }
  if (!evaluate_number_in_parens(engine, cursor, value)) {
    engine.report_command_error(command);
    return false;
  }
  if (*cursor == ' ') ++cursor;
  return true;
}

// Loops give their bodies fresh parameters; after errors 3 and 4 the frames
// have already been reset.
void close_loop_frame(Engine& engine) {
  int e = engine.error();
  if (e != kErrorStackOverflow && e != kErrorStackUnderflow) pop_param_frame(engine);
}

bool open_loop_frame(Engine& engine) {
  push_param_frame(engine);
  return !error_set(engine);
}

// One pass of "#for" after its header was checked: evaluates the check, runs
// the body and the loop part. False when the loop ends, normally or not.
bool run_for_pass(Engine& engine, char* check) {
  char separator = engine.separator();
  char* cursor = check;
  std::int32_t value = 0;
  int kind = evaluate_to_number(engine, value, cursor);
  if (kind == 0) return false;
  if (*cursor != separator) {
    engine.set_error(kErrorMissingSeparator);
    return false;
  }
  if (kind != 1) {
    engine.set_error(kErrorNumericExpected);
    return false;
  }
  if (value == 0) return false;
  char* loop_part = cursor + 1;
  char* close = find_unquoted_separator(loop_part, ')');
  if (!*close) {
    engine.set_error(kErrorMissingRightParen);
    return false;
  }
  char* body = close + 1;
  if (*body == ' ') ++body;
  run_instruction(engine, body, true, true, true);
  if (!error_set(engine) && *loop_part != ')') evaluate_only(engine, loop_part);
  return !error_set(engine);
}

// The "#for" loop inside its parameter frame; the error, if any, stays set.
void run_for_loop(Engine& engine, char* header) {
  char separator = engine.separator();
  char* cursor = skip_space_chars(header);
  if (*cursor != separator) {
    evaluate_only(engine, cursor);
    if (error_set(engine)) return;
  }
  if (*cursor != separator) {
    engine.set_error(kErrorMissingSeparator);
    return;
  }
  char* check = cursor + 1;
  for (int run = 0; run < kLoopLimit; ++run)
    if (!run_for_pass(engine, check)) return;
  engine.set_error(kErrorInfiniteLoop);
}

// One pass of "#while"; false when the loop ends.
bool run_while_pass(Engine& engine, char* condition) {
  char* cursor = condition;
  std::int32_t value = 0;
  int kind = evaluate_to_number(engine, value, cursor);
  if (kind == 0) return false;
  if (*cursor != ')') {
    engine.set_error(kErrorMissingRightParen);
    return false;
  }
  if (kind != 1) {
    engine.set_error(kErrorNumericExpected);
    return false;
  }
  if (value == 0) return false;
  char* body = cursor + 1;
  if (*body == ' ') ++body;
  if (*body) run_instruction(engine, body, true, true, true);
  return !error_set(engine);
}

void run_while_loop(Engine& engine, char* condition) {
  for (int run = 0; run < kLoopLimit; ++run)
    if (!run_while_pass(engine, condition)) return;
  engine.set_error(kErrorInfiniteLoop);
}

// The value of the leading decimal digits, at most the largest int32.
std::int32_t leading_number(char*& cursor) {
  std::int64_t value = 0;
  for (; *cursor >= '0' && *cursor <= '9'; ++cursor) {
    value = value * 10 + (*cursor - '0');
    if (value > INT32_MAX) value = INT32_MAX;
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

void command_if(Engine& engine, char* argument) {
  char* cursor = argument;
  std::int32_t value = 0;
  if (!read_condition(engine, cursor, "if", value)) return;
  if (value != 0) {
    run_instruction(engine, cursor, false, false, true);
    return;
  }
  char* rest = skip_space_chars(find_instruction_end(engine, cursor));
  // The other branch must be "#else" and a space: "#else{b}" is not one.
  if (std::strncmp(rest, "#else ", 6) == 0) run_instruction(engine, rest + 6, false, false, true);
}

void command_do(Engine& engine, char* argument) {
  char* cursor = argument;
  std::int32_t count = 0;
  if (!read_condition(engine, cursor, "do", count)) return;
  if (count < 0) {
    engine.print_message("#do: bogus repeat count `%ld'\r\n", static_cast<long>(count));
    return;
  }
  if (engine.error() == kErrorUserBreak) return;
  for (std::int32_t i = 0; i < count && !error_set(engine); ++i) run_instruction(engine, cursor, true, false, true);
}

void command_for(Engine& engine, char* argument) {
  char* cursor = skip_space_chars(argument);
  if (*cursor != '(') {
    engine.fail_command("for", kErrorMissingLeftParen);
    return;
  }
  if (!open_loop_frame(engine)) return;
  run_for_loop(engine, cursor + 1);
  if (error_set(engine)) engine.report_command_error("for");
  close_loop_frame(engine);
}

void command_while(Engine& engine, char* argument) {
  char* cursor = skip_space_chars(argument);
  if (*cursor != '(') {
    engine.fail_command("while", kErrorMissingLeftParen);
    return;
  }
  if (!open_loop_frame(engine)) return;
  run_while_loop(engine, cursor + 1);
  if (error_set(engine)) engine.report_command_error("while");
  close_loop_frame(engine);
}

void command_nice(Engine& engine, char* argument) {
  std::int32_t kept = engine.nice_value();
  char* cursor = skip_space_chars(argument);
  if (!*cursor) {
    engine.print_message("#nice: %d\r\n", kept);
    return;
  }
  if (*cursor >= '0' && *cursor <= '9') {
    engine.set_nice_value(leading_number(cursor));
  } else if (*cursor == '(') {
    std::int32_t value = 0;
    if (!evaluate_number_in_parens(engine, cursor, value)) {
      engine.report_command_error("nice");
      return;
    }
    engine.set_nice_value(value < 0 ? 0 : value);
  } else {
    ++cursor;  // neither a number nor an expression: the rest runs as it is
  }
  cursor = skip_space_chars(cursor);
  if (!*cursor) return;
  run_instruction(engine, cursor, false, false, true);
  // Given with a command, the value applies to that command only.
  engine.set_nice_value(kept);
}

}  // namespace zelbar
