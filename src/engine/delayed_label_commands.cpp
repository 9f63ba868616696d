// "#in", "#at" and "#stop": arming, changing, deleting, showing and listing
// delayed labels.
#include <algorithm>
#include <cinttypes>
#include <climits>
#include <optional>
#include <string>

#include "defs/engine_error.h"
#include "defs/text_utils.h"
#include "engine/commands.h"
#include "engine/delayed_labels.h"
#include "engine/engine.h"
#include "engine/local_time.h"
#include "eval/evaluate.h"

namespace zelbar {

namespace {

// Due times are 32-bit: the caller has refused a delay that leaves them.
std::int32_t due_after(Engine& engine, std::int64_t delay) {
  engine.refresh_engine_now();
  return static_cast<std::int32_t>(static_cast<std::int64_t>(engine.engine_now()) + delay);
}

// A due time past 2038 (or before 1901) cannot be kept: refused with a
// message, neither wrapped into the past nor cut short in silence.
bool delay_fits(Engine& engine, const char* command, std::int64_t delay) {
  engine.refresh_engine_now();
  std::int64_t due = static_cast<std::int64_t>(engine.engine_now()) + delay;
  if (due >= INT32_MIN && due <= INT32_MAX) return true;
  engine.print_message("#%s: #error: delay out of range: %" PRId64 " seconds\r\n", command, delay);
  engine.set_error(kErrorOutOfRange);
  return false;
}

// The number of a delay written as a plain decimal number, in 64 bits: the
// evaluator's 32-bit numbers would wrap one beyond their range. Nothing for
// any other expression.
std::optional<std::int64_t> plain_delay_number(const char* open) {
  const char* p = skip_space_chars(open + 1);
  bool negative = *p == '-';
  if (negative) p = skip_space_chars(p + 1);
  if (!(*p >= '0' && *p <= '9')) return std::nullopt;
  std::int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > (std::int64_t{1} << 40)) break;  // far enough to be refused
  }
  while (*p >= '0' && *p <= '9') ++p;
  if (*skip_space_chars(p) != ')') return std::nullopt;
  return negative ? -value : value;
}

void create_label(Engine& engine, const std::string& name, const std::string& command, std::int64_t delay) {
  auto node = std::make_unique<DelayNode>();
  node->name = name;
  node->command = command;
  node->due = due_after(engine, delay);
  DelayNode* placed = engine.delayed_labels().insert_for_delay(std::move(node), delay);
  if (engine.option(kOptionInfo)) engine.screen_write("#new " + label_listing_line(engine, *placed));
}

void change_label(Engine& engine, DelayNode* found, const std::string& command, std::int64_t delay) {
  DelayedLabels& labels = engine.delayed_labels();
  std::unique_ptr<DelayNode> node = labels.unlink(found);
  node->due = due_after(engine, delay);
  if (!command.empty()) node->command = command;
  DelayNode* placed = labels.insert_for_delay(std::move(node), delay);
  if (engine.option(kOptionInfo)) engine.screen_write("#changed " + label_listing_line(engine, *placed));
}

void create_or_change(Engine& engine, DelayNode* found, const std::string& name, const std::string& command,
                      std::int64_t delay) {
  if (found)
    change_label(engine, found, command, delay);
  else if (command.empty())
    engine.screen_print("#cannot create delay label without a command.\r\n");
  else
    create_label(engine, name, command, delay);
}

// The label and what follows it. The label ends at the first space outside
// quotes, parentheses and braces, and is unescaped; the rest is nullptr
// when nothing but spaces follows.
struct LabelArgument {
  std::string name;
  const char* rest = nullptr;
};

LabelArgument split_label(const char* text) {
  LabelArgument argument;
  const char* space = find_unquoted_separator(text, ' ');
  std::string name(text, static_cast<std::size_t>(space - text));
  argument.name.assign(name.data(), static_cast<std::size_t>(unescape_text(name.data())));
  if (*space) {
    const char* rest = skip_space_chars(space + 1);
    if (*rest) argument.rest = rest;
  }
  return argument;
}

void offer_in_show_form(Engine& engine, const DelayNode& node) {
  engine.refresh_engine_now();
  long remaining = static_cast<long>(static_cast<std::int64_t>(node.due) - engine.engine_now());
  engine.set_show_buffer("#in " + node.name + " (" + std::to_string(remaining) + ") " + node.command);
}

void offer_at_show_form(Engine& engine, const DelayNode& node) {
  engine.set_show_buffer("#at " + node.name + " (" + format_local_time(node.due, "%H%M%S") + ") " + node.command);
}

// Show form or "unknown": for a label with nothing after it.
void show_label(Engine& engine, const LabelArgument& label, bool at_form) {
  DelayNode* found = engine.delayed_labels().find(label.name);
  if (!found)
    engine.print_message("#unknown delay label, cannot show: `%s'\r\n", label.name.c_str());
  else if (at_form)
    offer_at_show_form(engine, *found);
  else
    offer_in_show_form(engine, *found);
}

void delete_label(Engine& engine, DelayNode* found) {
  if (engine.option(kOptionInfo))
    engine.print_message("#deleting delay label: %s %s\r\n", found->name.c_str(), found->command.c_str());
  engine.delayed_labels().unlink(found);
}

// --- "#at" time of day ------------------------------------------------------------------------

struct TimeOfDay {
  int hours = 0, minutes = 0, seconds = 0;
};

// The leading digits as hhmmss; false for a time that is not one.
bool parse_time_of_day(const char* digits, TimeOfDay& time) {
  std::int64_t t = 0;
  for (; *digits >= '0' && *digits <= '9'; ++digits) {
    t = t * 10 + (*digits - '0');
    if (t > 235959) return false;  // also keeps the value from overflowing
  }
  time.hours = static_cast<int>(t / 10000);
  time.minutes = static_cast<int>((t / 100) % 100);
  time.seconds = static_cast<int>(t % 100);
  return time.hours <= 23 && time.minutes <= 59 && time.seconds <= 59;
}

// Seconds from now until the next occurrence of the time of day; a time
// that is not later than now is tomorrow's.
std::int64_t seconds_until(Engine& engine, const TimeOfDay& time) {
  engine.refresh_engine_now();
  std::tm now = local_time(engine.engine_now());
  std::int64_t delay = static_cast<std::int64_t>(time.hours - now.tm_hour) * 3600 +
                       (time.minutes - now.tm_min) * 60 + (time.seconds - now.tm_sec);
  return delay > 0 ? delay : delay + 86400;
}

// Evaluates "(time-string)"; false after the messages when it is not a valid time.
bool read_time_of_day(Engine& engine, const char*& cursor, TimeOfDay& time) {
  if (*cursor != '(') {
    engine.fail_command("at", kErrorMissingLeftParen);
    return false;
  }
  ++cursor;
  DynString text(engine.strings());
  if (evaluate_to_string(engine, text, cursor) == 0) {
    engine.report_error();
    return false;
  }
  const char* digits = skip_space_chars(text.c_str());
  if (text.length() > 0 && !(*digits >= '0' && *digits <= '9')) {
    engine.fail_command("at", kErrorNumericExpected);
    return false;
  }
  if (text.length() == 0 || !parse_time_of_day(digits, time)) {
    engine.print_message("#at: #error: invalid time `%s'\r\n", text.c_str());
    engine.set_error(kErrorOutOfRange);
    return false;
  }
  if (*cursor != ')') {
    engine.fail_command("at", kErrorMissingRightParen);
    return false;
  }
  ++cursor;
  return true;
}

// The part "#in" and "#at" share: no argument lists the labels, a label
// alone is shown; otherwise the label with the rest to read.
std::optional<LabelArgument> label_to_define(Engine& engine, std::string_view argument, bool at) {
  const char* text = skip_space_chars(argument.data());
  if (!*text) {
    print_label_listing(engine);
    return std::nullopt;
  }
  LabelArgument label = split_label(text);
  if (!label.rest) {
    show_label(engine, label, at);
    return std::nullopt;
  }
  return label;
}

}  // namespace

void command_in(Engine& engine, std::string_view argument) {
  std::optional<LabelArgument> parsed = label_to_define(engine, argument, false);
  if (!parsed) return;
  LabelArgument& label = *parsed;
  const char* cursor = label.rest;
  std::int32_t delay = 0;
  if (*cursor != '(') {
    engine.fail_command("in", kErrorMissingLeftParen);
    return;
  }
  std::optional<std::int64_t> plain = plain_delay_number(cursor);
  if (plain && (*plain > INT32_MAX || *plain < INT32_MIN)) {
    delay_fits(engine, "in", *plain);
    return;
  }
  if (!evaluate_number_in_parens(engine, cursor, delay)) {
    engine.report_command_error("in");
    return;
  }
  std::string command = skip_space_chars(cursor);
  DelayNode* found = engine.delayed_labels().find(label.name);
  if (delay != 0 && !delay_fits(engine, "in", delay)) return;
  if (delay != 0)
    create_or_change(engine, found, label.name, command, delay);
  else if (found)
    delete_label(engine, found);
  else
    engine.print_message("#unknown delay label, cannot delete: `%s'\r\n", label.name.c_str());
}

void command_at(Engine& engine, std::string_view argument) {
  std::optional<LabelArgument> parsed = label_to_define(engine, argument, true);
  if (!parsed) return;
  LabelArgument& label = *parsed;
  const char* cursor = label.rest;
  TimeOfDay time;
  if (!read_time_of_day(engine, cursor, time)) return;
  if (*cursor == ' ') ++cursor;
  std::string command = skip_space_chars(cursor);
  std::int64_t delay = seconds_until(engine, time);
  if (!delay_fits(engine, "at", delay)) return;
  create_or_change(engine, engine.delayed_labels().find(label.name), label.name, command, delay);
}

void command_stop(Engine& engine, std::string_view) {
  DelayedLabels& labels = engine.delayed_labels();
  if (!labels.active().empty()) {
    engine.refresh_engine_now();
    labels.stop_all(engine.engine_now());
  }
  if (engine.option(kOptionInfo)) engine.screen_print("#all delayed labels are now disabled.\r\n");
}

}  // namespace zelbar
