// "#setvar": show and set the engine's limits and the timer.
#include <cstdlib>
#include <string>
#include <string_view>

#include "defs/engine_error.h"
#include "defs/text_utils.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "eval/evaluate.h"

namespace zelbar {

namespace {

// limit_named casts an index of kLimitNames to this type, so the first four must keep the order of
// the names and None must come after them.
enum class Limit { Timer, Lines, Mem, Buffer, None };

// The order matters: a prefix selects the first of these it begins.
constexpr std::string_view kLimitNames[] = {"timer", "lines", "mem", "buffer"};

// The empty name is caught first because it would otherwise match "timer" as a prefix. "m" gives
// Mem, "timers" gives None.
Limit limit_named(std::string_view name) {
  if (name.empty()) return Limit::None;
  for (int i = 0; i < 4; ++i)
    if (kLimitNames[i].substr(0, name.size()) == name) return static_cast<Limit>(i);
  return Limit::None;
}

// The timer is not stored as a count: it is the distance from its base to now, so it advances by
// itself.
std::int32_t timer_value(Engine& engine) {
  engine.refresh_engine_now();
  return engine.engine_now() - engine.timer_base();
}

void list_limits(Engine& engine) {
  engine.print_message("#setvar buffer=%d\r\n", engine.hooks().delay_buffer_size());
  engine.print_message("#setvar lines=%d\r\n", engine.lines());
  engine.print_message("#setvar mem=%d\r\n", engine.mem());
  engine.print_message("#setvar timer=%ld\r\n", static_cast<long>(timer_value(engine)));
}

// Reads the value after "=": an expression in parentheses or an integer.
bool read_value(Engine& engine, char* text, std::int32_t& value) {
  // The parenthesised form is the one that can fail, with the error left for the caller to report.
  if (*text == '(') return evaluate_number_in_parens(engine, text, value);
  // Base 0 takes the C prefixes, so "0x10" is 16 and "010" is 8. Text without a number gives 0 and
  // still counts as a value.
  value = static_cast<std::int32_t>(std::strtol(text, nullptr, 0));
  return true;
}

void show_limit(Engine& engine, Limit limit) {
  char line[64];
  switch (limit) {
    case Limit::Timer: std::snprintf(line, sizeof line, "#setvar timer=%ld", static_cast<long>(timer_value(engine))); break;
    case Limit::Lines: std::snprintf(line, sizeof line, "#setvar lines=%d", engine.lines()); break;
    case Limit::Mem: std::snprintf(line, sizeof line, "#setvar mem=%d", engine.mem()); break;
    case Limit::Buffer: std::snprintf(line, sizeof line, "#setvar buffer=%d", engine.hooks().delay_buffer_size()); break;
    case Limit::None: return;
  }
  engine.set_show_buffer(line);
}

void set_limit(Engine& engine, Limit limit, std::int32_t v) {
  switch (limit) {
    case Limit::Timer:
      // Moves the base so that timer_value yields v: at time 1000 a value of 60 puts the base at
      // 940, and 1000 - 940 = 60. It relies on command_setvar having refreshed the time just
      // before.
      engine.set_timer_base(engine.engine_now() - v);
      break;
    case Limit::Lines:
      // Zero and negative values change nothing; the message then shows the limit still in force.
      if (v > 0) engine.set_lines(v);
      if (engine.option(kOptionInfo)) engine.print_message("#setvar: lines=%d\r\n", engine.lines());
      break;
    case Limit::Mem:
      // 0 stands for no limit and 99 is the smallest real one. Values of 1 to 98 and negative ones
      // leave the old limit.
      if (v == 0 || v >= 99) engine.set_mem(v);
      if (engine.option(kOptionInfo))
        engine.print_message("#setvar: mem=%d%s\r\n", engine.mem(), engine.mem() == 0 ? " (unlimited)" : "");
      break;
    case Limit::Buffer:
      engine.hooks().set_delay_buffer_size(v);
      break;
    case Limit::None:
      break;
  }
}

}  // namespace

void command_setvar(Engine& engine, char* argument) {
  char* name = skip_space_chars(argument);
  char* equals = find_unquoted_separator(name, '=');
  std::string name_text(name, static_cast<std::size_t>(equals - name));
  // "lines=" with nothing behind the sign counts as having no value, so it shows the limit and
  // does not set it to 0.
  bool has_value = *equals == '=' && equals[1] != 0;
  std::int32_t value = 0;
  // The value is evaluated before the name is looked up, so a bad expression is reported even when
  // the name is unknown.
  if (has_value && !read_value(engine, equals + 1, value)) {
    engine.screen_print("#setvar: ");
    engine.report_error();
    return;
  }
  engine.screen_print("\r\n");
  Limit limit = limit_named(name_text);
  // Taken both for a missing name and for one that matches no limit; a value given with it is
  // dropped.
  if (limit == Limit::None) {
    list_limits(engine);
    return;
  }
  if (limit == Limit::Timer) engine.refresh_engine_now();
  if (has_value)
    set_limit(engine, limit, value);
  else
    show_limit(engine, limit);
}

}  // namespace zelbar
