// "#var": set, delete, show and list variables.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "defs/engine_error.h"
#include "defs/text_utils.h"
#include "engine/variable_commands.h"
#include "defs/variables.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/text_sources.h"
#include "eval/evaluate.h"
#include "eval/text_argument.h"

namespace zelbar {

namespace {

constexpr std::size_t kShowBufferSize = 4096;
// A value read from a file or a program keeps this many bytes.
constexpr std::size_t kReadValueLimit = 99;
// Bounds how much of the source is collected, before the shorter limit above cuts the value.
constexpr std::size_t kReadBufferSize = 4096;

// The variable a "#var" argument names.
struct VariableRef {
  VariableKind kind = VariableKind::Number;
  std::int32_t index = 0;
  // Also the mark that tells the two sorts apart: show, assign and delete test it for being empty.
  std::string name;  // empty for a numbered variable
};

// Reports at once and returns false, so a parsing step can end with it and its callers just pass
// the false on.
bool fail(Engine& engine, int code) {
  engine.set_error(code);
  engine.report_error();
  return false;
}

// Errors of an evaluated variable part follow "#var: ".
bool fail_evaluation(Engine& engine, int code) {
  // kErrorNone means the evaluator has already set the error, which must not be overwritten.
  if (code != kErrorNone) engine.set_error(code);
  engine.screen_print("#var: ");
  engine.report_error();
  return false;
}

bool select_numbered(Engine& engine, std::int32_t n, VariableRef& ref) {
  // Checked here once, so that the later steps can use the index without a test of their own.
  if (!Variables::is_numbered(n)) return fail(engine, kErrorOutOfRange);
  ref.index = n;
  return true;
}

// A named variable; created (and announced) unless the argument deletes it.
bool select_named(Engine& engine, std::string_view name, bool deleting, bool quoted_message, VariableRef& ref) {
  Variables& variables = engine.variables();
  Variables::Node* node = variables.find(name, ref.kind);
  if (!node) {
    // Deleting must not create: an unknown name is an error here, where setting or showing would
    // make the variable.
    if (deleting) return fail(engine, kErrorUndefinedVariable);
    node = variables.create(name, ref.kind);
    if (!node) return fail(engine, kErrorNone);
    if (engine.option(kOptionInfo)) {
      // The name is a view that need not be terminated, so it is printed with an explicit length.
      int length = static_cast<int>(name.size());
      if (quoted_message)
        engine.print_message("#new variable: `%c%.*s'\r\n", variable_sigil(ref.kind), length, name.data());
      else
        engine.print_message("#new variable: %c%.*s\r\n", variable_sigil(ref.kind), length, name.data());
    }
  }
  ref.index = node->payload.index;
  // The reference keeps its own copy of the name, so it stays usable after the node is gone.
  ref.name = node->name;
  return true;
}

// "(expr)" after the sigil: a text that is a number or a name.
bool select_by_expression(Engine& engine, const char* open, bool deleting, VariableRef& ref) {
  const char* cursor = open + 1;
  DynString value(engine.strings());
  int kind = evaluate_to_string(engine, value, cursor);
  if (kind == kEvalFailed) return fail_evaluation(engine, kErrorNone);
  // The result must be a text even for a numbered variable: the text "5" selects number 5, the
  // number 5 is refused.
  if (kind != kEvalString) return fail_evaluation(engine, kErrorStringExpected);
  if (*cursor != ')') return fail_evaluation(engine, kErrorMissingRightParen);
  std::string_view text = value.view();
  // A leading digit decides for a numbered variable; other texts must pass the test for a name.
  if (!text.empty() && text[0] >= '0' && text[0] <= '9')
    return select_numbered(engine, parse_leading_integer(text), ref);
  if (!is_variable_name(text)) return fail(engine, kErrorInvalidVariableName);
  return select_named(engine, text, deleting, false, ref);
}

// Takes the sigil, then one of three forms: a plain name, an expression in parentheses, or a
// number. It expects a terminated string that holds nothing but the variable part. On false the
// error has been reported and ref must not be used.
bool parse_variable_part(Engine& engine, const char* part, bool deleting, VariableRef& ref) {
  if (*part != '@' && *part != '$') return fail(engine, kErrorInvalidVariableName);
  ref.kind = *part == '@' ? VariableKind::Number : VariableKind::Text;
  const char* rest = part + 1;
  if (is_variable_name_start(*rest)) {
    // The whole rest must be a name, so "@a b" is refused and not shortened to "@a".
    if (!is_variable_name(rest)) return fail(engine, kErrorInvalidVariableName);
    return select_named(engine, rest, deleting, true, ref);
  }
  const char* open = skip_space_chars(rest);
  if (*open == '(') return select_by_expression(engine, open, deleting, ref);
  std::int32_t n = 0;
  const char* cursor = rest;
  // What is left is read as a number, so negative indexes such as "@-3" come through here.
  int kind = evaluate_to_number(engine, n, cursor);
  if (kind == kEvalFailed) return fail_evaluation(engine, kErrorNone);
  if (kind != kEvalNumber) return fail_evaluation(engine, kErrorNumericExpected);
  return select_numbered(engine, n, ref);
}

// --- Show -------------------------------------------------------------------------------------

void show_variable(Engine& engine, const VariableRef& ref) {
  Variables& variables = engine.variables();
  std::string line = "#(";
  line += variable_sigil(ref.kind);
  // A numbered variable shows its index in place of a name, as in "#($1 = "north")".
  line += ref.name.empty() ? std::to_string(ref.index) : ref.name;
  line += " = ";
  if (ref.kind == VariableKind::Number) {
    line += std::to_string(*variables.number_at(ref.index));
  } else {
    DynString escaped(engine.strings());
    // The text is shown in escaped form between the quotes; the variable itself is not changed.
    escape_dyn_into_dyn(escaped, *variables.text_at(ref.index), false);
    line += '"';
    line += escaped.view();
    line += '"';
  }
  line += ')';
  // One byte less than the buffer size, which leaves room for a terminator.
  if (line.size() > kShowBufferSize - 1) line.resize(kShowBufferSize - 1);
  engine.set_show_buffer(std::move(line));
}

// --- Assign -----------------------------------------------------------------------------------

// The text a "<" or "!" value reads: its lines inside the range, as far
// as the read buffer holds them, cut to 99 bytes.
std::string value_of_lines(TextSource& source, std::int32_t start, std::int32_t end) {
  std::string text;
  source.read_lines(start, end, [&](std::string_view line) {
    // Cannot wrap below zero: the callback returns false once the text holds 4095 bytes, so it is
    // not called again. A line longer than the room left is cut to fit.
    std::size_t room = kReadBufferSize - 1 - text.size();
    text.append(line.substr(0, room));
    return text.size() < kReadBufferSize - 1;
  });
  if (text.size() > kReadValueLimit) text.resize(kReadValueLimit);
  return text;
}

void store_value(Engine& engine, const VariableRef& ref, std::string_view text) {
  // Cuts the value at its first zero byte, which output of a program may contain. strlen reads
  // from text.data(), so the view passed in must be followed by a terminator.
  text = text.substr(0, std::min(text.size(), std::strlen(text.data())));
  Variables& variables = engine.variables();
  if (ref.kind == VariableKind::Number) {
    bool found = false;
    // Without a number in the text the error is reported and the variable keeps its old value.
    std::int32_t n = parse_leading_integer(text, &found);
    if (!found) {
      fail_evaluation(engine, kErrorNumericExpected);
      return;
    }
    *variables.number_at(ref.index) = n;
    return;
  }
  DynString& slot = *variables.text_at(ref.index);
  // A slot that has no string yet gets one from the engine's strings before the assignment.
  if (slot.is_null()) slot = DynString::create(engine.strings(), 99);
  if (!slot.assign(text)) engine.report_error();
}

void assign_variable(Engine& engine, const VariableRef& ref, const char* value_text) {
  DynString result(engine.strings());
  TextArgument argument;
  // On failure the variable keeps its value, though a new one named by the argument has already
  // been created.
  if (!read_text_argument(engine, value_text, result, "var", true, argument)) return;
  if (argument.mode == 0) {
    store_value(engine, ref, argument.text);
    return;
  }
  // Only a program's lines come after this command has returned, so only then can the variable
  // have changed in between.
  bool later = argument.mode == '!';
  // From the first line on, the read buffer is all a program need give.
  std::size_t wanted = argument.start <= 1 ? kReadBufferSize : RunningPrograms::kOutputLimit;
  // The reference and the range are copied into the closure, because the locals here are gone when
  // a program's output arrives. Only the engine is held by reference.
  auto assign = [&engine, ref, later, start = argument.start, end = argument.end](TextSource& source) {
    std::string text = value_of_lines(source, start, end);
    VariableRef now = ref;
    // A program ends later: a named variable deleted meanwhile is made anew.
    if (later && !ref.name.empty() && !select_named(engine, ref.name, false, true, now)) return;
    store_value(engine, now, text);
  };
  // The result can be ignored: a failed opening has printed its own message, and the variable
  // keeps its value.
  read_text_source(engine, argument, "var", assign, wanted);
}

// --- Delete -----------------------------------------------------------------------------------

void delete_variable(Engine& engine, const VariableRef& ref) {
  Variables& variables = engine.variables();
  char sigil = variable_sigil(ref.kind);
  if (ref.name.empty()) {
    // A numbered variable cannot vanish: it is emptied, or set to 0.
    if (ref.kind == VariableKind::Number)
      *variables.number_at(ref.index) = 0;
    else
      variables.text_at(ref.index)->clear();
    return;
  }
  // Protected names are refused for text variables only; a number variable of the same name can be
  // deleted.
  if (ref.kind == VariableKind::Text && Variables::is_protected_name(ref.name)) {
    engine.print_message("#cannot delete variable: `%c%s'\r\n", sigil, ref.name.c_str());
    return;
  }
  // The name is looked up again, since the reference holds an index and a name but no node.
  if (!variables.remove(variables.lookup(ref.name, ref.kind), ref.kind)) {
    engine.report_error();
    return;
  }
  if (engine.option(kOptionInfo)) engine.print_message("#deleted variable: `%c%s'\r\n", sigil, ref.name.c_str());
}

}  // namespace

// --- Listing ------------------------------------------------------------------------------------

void list_variables(Engine& engine) {
  // Lists named numbers, named texts, numbered numbers and numbered texts, in that order. Named
  // variables appear even when 0 or empty; numbered ones, which always exist, only when they hold
  // something.
  Variables& variables = engine.variables();
  engine.screen_print("#the following variables are defined:\r\n");
  variables.for_each_ascending(VariableKind::Number, [&](Variables::Node& node) {
    engine.print_message("#(@%s = %ld)\r\n", node.name.c_str(), static_cast<long>(node.payload.number));
  });
  DynString escaped(engine.strings());
  // The callback has no way to end the walk, so after an error this flag turns the remaining calls
  // into nothing and keeps the error from being reported repeatedly.
  bool failed = false;
  variables.for_each_ascending(VariableKind::Text, [&](Variables::Node& node) {
    if (failed) return;
    if (!escape_dyn_into_dyn(escaped, node.payload.text, false)) {
      engine.report_error();
      failed = true;
      return;
    }
    engine.print_message("#($%s = \"%s\")\r\n", node.name.c_str(), escaped.c_str());
  });
  for (int i = Variables::kFirstNumbered; i <= Variables::kLastNumbered; ++i)
    if (std::int32_t n = *variables.number_at(i)) engine.print_message("#(@%d = %ld)\r\n", i, static_cast<long>(n));
  for (int i = Variables::kFirstNumbered; i <= Variables::kLastNumbered; ++i) {
    // The same buffer serves each text in turn, and its length after escaping decides whether
    // there is anything to show.
    if (!escape_dyn_into_dyn(escaped, *variables.text_at(i), false)) {
      engine.report_error();
      break;
    }
    if (escaped.length() > 0) engine.print_message("#($%d = \"%s\")\r\n", i, escaped.c_str());
  }
}

void command_var(Engine& engine, std::string_view argument) {
  // From here on the text is read up to its terminator, not to the view's length, so the argument
  // must come from a terminated string.
  const char* part = skip_space_chars(argument.data());
  const char* equals = find_unquoted_separator(part, '=');
  bool has_equals = *equals == '=';
  // Only a bare "=" deletes. In "$x= " a space follows the sign, so this is an assignment whose
  // value becomes empty once that space is dropped.
  bool deleting = has_equals && equals[1] == 0;
  const char* value = has_equals ? equals + 1 : nullptr;
  // Drops a single space: "$x=  a" with two spaces keeps the second one in the value text.
  if (value && *value == ' ') ++value;
  // The variable part, without the spaces before the "=": a copy of its own,
  // since the evaluator reads a variable's number to a terminator.
  const char* part_end = equals;
  while (part_end > part && part_end[-1] == ' ') --part_end;
  // Nothing before the sign, or no argument at all, gives the listing; a value after the sign is
  // ignored.
  if (part_end == part) {
    list_variables(engine);
    return;
  }
  std::string variable_part(part, static_cast<std::size_t>(part_end - part));
  VariableRef ref;
  // Comes before the choice of action, so showing or setting an unknown name creates it first.
  // Only the deleting form leaves it missing and reports an error.
  if (!parse_variable_part(engine, variable_part.data(), deleting, ref)) return;
  if (!has_equals)
    show_variable(engine, ref);
  else if (deleting)
    delete_variable(engine, ref);
  else
    assign_variable(engine, ref, value);
}

}  // namespace zelbar
