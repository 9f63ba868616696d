// "#action" and "#prompt": list, define, change, delete, show, and turn on
// or off the definitions of the two lists.
#include <cstdio>
#include <string>
#include <string_view>

#include "defs/actions.h"
#include "defs/dyn_string.h"
#include "defs/engine_error.h"
#include "defs/text_utils.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/options.h"
#include "eval/evaluate.h"

namespace zelbar {

namespace {

// Limits labels and patterns in bytes; commands are not cut by it.
constexpr std::size_t kTextMax = 4095;
constexpr std::size_t kShowBufferSize = 4096;

// Which list a command works on, and the word its messages use for it.
struct ListContext {
  Engine& engine;
  ActionList& list;
  const char* word;  // "action" or "prompt"
  // Gates only the confirmations of new, changed, deleted and switched definitions. Errors and
  // requested listings are printed regardless.
  bool info() const { return engine.option(kOptionInfo); }
};

std::string cut(std::string_view text) { return std::string(text.substr(0, kTextMax)); }

void list_definitions(ListContext& c) {
  // The count picks the wording: 0 gives "#no actions are defined.", 1 gives "#the following
  // action is defined:", and 2 gives "#the following actions are defined:".
  int count = c.list.size();
  c.engine.print_message("#%s %s%s defined%c\r\n", count ? "the following" : "no", c.word,
                         count == 1 ? " is" : "s are", count ? ':' : '.');
  for (ActionNode* n = c.list.first(); n; n = n->next.get())
    c.engine.print_message("#%s %c%c%s %s=%s\r\n", c.word, n->kind_char(), n->state_char(), n->label.c_str(),
                           n->pattern.c_str(), n->command.c_str());
}

void print_deleting(ListContext& c, const ActionNode& n) {
  if (c.info())
    c.engine.print_message("#deleting %s: >%c%s %s\r\n", c.word, n.state_char(), n.label.c_str(), n.pattern.c_str());
}

void print_changed(ListContext& c, const ActionNode& n) {
  if (c.info())
    c.engine.print_message("#changed %s %c%c%s %s=%s\r\n", c.word, n.kind_char(), n.state_char(), n.label.c_str(),
                           n.pattern.c_str(), n.command.c_str());
}

void print_new(ListContext& c, const ActionNode& n) {
  if (c.info())
    c.engine.print_message("#new %s: %c%c%s %s=%s\r\n", c.word, n.kind_char(), n.state_char(), n.label.c_str(),
                           n.pattern.c_str(), n.command.c_str());
}

// Hands the definition to the engine's show buffer instead of printing it. snprintf cuts the line
// to 4095 characters and its final NUL.
void show_definition(ListContext& c, const ActionNode& n) {
  char line[kShowBufferSize];
  std::snprintf(line, sizeof line, "#%s %c%c%.*s %.*s=%.*s", c.word, n.kind_char(), n.state_char(),
                static_cast<int>(n.label.size()), n.label.data(), static_cast<int>(n.pattern.size()),
                n.pattern.data(), static_cast<int>(n.command.size()), n.command.data());
  c.engine.set_show_buffer(line);
}

// The pattern and, when an "=" follows it, the command of a definition.
struct PatternAndCommand {
  bool ok = true;
  std::string pattern;
  bool has_command = false;
  std::string command;
};

// Computes the pattern from an expression; open points at its "(". On an error the message is
// printed here and ok is false, so the caller just returns.
PatternAndCommand read_expression_pattern(ListContext& c, const char* open) {
  PatternAndCommand r;
  Engine& engine = c.engine;
  DynString result(engine.strings());
  const char* cursor = open + 1;
  // An error left from earlier would otherwise be taken for a failure of this expression.
  engine.set_error(kErrorNone);
  int kind = evaluate_to_string(engine, result, cursor);
  // A numeric result is refused as a pattern, but an error the evaluation itself raised is kept
  // and reported instead.
  if (kind == kEvalNumber && engine.error() == kErrorNone) engine.set_error(kErrorStringExpected);
  if (engine.error() != kErrorNone) {
    engine.print_message("#%s: ", c.word);
    engine.report_error();
    r.ok = false;
    return r;
  }
  r.pattern = cut(result.view());
  // The check keeps the cursor from stepping past the end of the text when the parenthesis is
  // missing.
  if (*cursor) ++cursor;  // normally the closing parenthesis
  cursor = skip_space_chars(cursor);
  if (*cursor == '=') {
    r.has_command = true;
    r.command = cursor + 1;
  }
  return r;
}

PatternAndCommand read_pattern_and_command(ListContext& c, const char* text) {
  if (*text == '(') return read_expression_pattern(c, text);
  PatternAndCommand r;
  // Only the first "=" outside quoting divides: "a=b=c" gives pattern "a" and command "b=c".
  // Without one, eq points at the final NUL, the whole text is the pattern and has_command stays
  // false.
  const char* eq = find_unquoted_separator(text, '=');
  r.pattern = cut(std::string_view(text, static_cast<std::size_t>(eq - text)));
  if (*eq) {
    r.has_command = true;
    r.command = eq + 1;
  }
  return r;
}

// Everything that can be refused is checked before the list is touched, so a bad pattern or
// regular expression leaves an existing definition as it was.
void define(ListContext& c, std::int32_t kind, bool active, const std::string& label, const char* rest) {
  PatternAndCommand pc = read_pattern_and_command(c, skip_space_chars(rest));
  if (!pc.ok) return;
  if (pc.pattern.empty()) {
    c.engine.print_message("#error: pattern of #%ss must be non-empty.\r\n", c.word);
    return;
  }
  // Without "=" nothing is defined and nothing is printed. An empty command after "=" is accepted
  // here, unlike for unlabelled definitions, where it deletes.
  if (!pc.has_command) return;
  RegexPattern regex;
  if (kind == kActionRegex) {
    // Unescaping works in place and returns the new length, so it is done on a copy. The
    // expression is compiled from the copy while the stored pattern keeps its escapes.
    std::string unescaped = pc.pattern;
    unescaped.resize(static_cast<std::size_t>(unescape_text(unescaped.data())));
    std::string error;
    if (!regex.compile(unescaped, error)) {
      c.engine.print_message("#regexp error: %s\r\n", error.c_str());
      return;
    }
  }
  // A known label has its node reused, so redefining changes that definition instead of adding a
  // second one. A new node gets its label before it is inserted.
  ActionNode* node = *c.list.by_label(label) ? c.list.by_label(label)->get() : nullptr;
  bool changed = node != nullptr;
  if (!node) {
    auto fresh = std::make_unique<ActionNode>();
    fresh->label = label;
    node = c.list.insert(std::move(fresh), c.engine.nice_value());
  }
  c.list.set_pattern(*node, std::move(pc.pattern), kind, std::move(regex));
  node->command = std::move(pc.command);
  // Redefining sets the state too: without a "-" sign, a definition that was turned off becomes
  // active again.
  node->active = active ? 1 : 0;
  if (changed)
    print_changed(c, *node);
  else
    print_new(c, *node);
}

void delete_labelled(ListContext& c, const std::string& label) {
  ActionList::Position at = c.list.by_label(label);
  if (!*at) {
    c.engine.print_message("#no %s, cannot delete label: `%s'\r\n", c.word, label.c_str());
    return;
  }
  // Printed before the removal, while the node still exists.
  print_deleting(c, **at);
  c.list.remove(at);
}

void show_labelled(ListContext& c, const std::string& label) {
  ActionList::Position at = c.list.by_label(label);
  if (!*at) {
    c.engine.print_message("#no %s, cannot list label: `%s'\r\n", c.word, label.c_str());
    return;
  }
  show_definition(c, **at);
}

void turn(ListContext& c, const std::string& label, bool on) {
  ActionList::Position at = c.list.by_label(label);
  // The messages supply the "o", so these endings make "on" and "off".
  const char* suffix = on ? "n" : "ff";
  if (!*at) {
    c.engine.print_message("#no %s, cannot turn o%s label: `%s'\r\n", c.word, suffix, label.c_str());
    return;
  }
  ActionNode& n = **at;
  n.active = on ? 1 : 0;
  if (c.info())
    c.engine.print_message("#%s %c%s %s is now o%s.\r\n", c.word, n.kind_char(), n.label.c_str(), n.pattern.c_str(),
                           suffix);
}

// Definitions without a label: found by their pattern, numbered when new.
void anonymous(ListContext& c, const char* text) {
  // Three forms are told apart by "=": "foo" shows the definition, "foo=" deletes it, and
  // "foo=bar" creates it or changes its command.
  const char* eq = find_unquoted_separator(text, '=');
  std::string pattern = cut(std::string_view(text, static_cast<std::size_t>(eq - text)));
  ActionList::Position at = c.list.by_pattern(pattern);
  if (!*eq) {
    if (!*at) {
      c.engine.print_message("#no action, cannot show pattern: `%s'\r\n", pattern.c_str());
      return;
    }
    char line[kShowBufferSize];
    const ActionNode& n = **at;
    std::snprintf(line, sizeof line, "#action %.*s=%.*s", static_cast<int>(n.pattern.size()), n.pattern.data(),
                  static_cast<int>(n.command.size()), n.command.data());
    c.engine.set_show_buffer(line);
    return;
  }
  std::string command = eq + 1;
  if (command.empty()) {
    if (!*at) {
      c.engine.print_message("#no action, cannot delete pattern: `%s'\r\n", pattern.c_str());
      return;
    }
    print_deleting(c, **at);
    c.list.remove(at);
    return;
  }
  if (*at) {
    (*at)->command = std::move(command);
    // Only the command was replaced; label, kind and on/off state stay as they were.
    print_changed(c, **at);
    return;
  }
  auto fresh = std::make_unique<ActionNode>();
  fresh->label = c.engine.actions().next_anonymous_label();
  // The pattern is set before the insertion, so the node enters the list complete. The kind is
  // always plain, hence the empty regular expression.
  c.list.set_pattern(*fresh, std::move(pattern), kActionPlain, RegexPattern());
  fresh->command = std::move(command);
  // Ownership has moved to the list by now, so the message uses the node that insert returns.
  print_new(c, *c.list.insert(std::move(fresh), c.engine.nice_value()));
}

// The label that starts at p: up to the first space outside quotes,
// parentheses and braces. Prints the complaint when it is empty.
bool read_label(ListContext& c, const char* p, std::string& label, const char*& rest) {
  // rest is left on the dividing space, or on the final NUL when nothing follows; define skips the
  // spaces itself.
  rest = find_unquoted_separator(p, ' ');
  label = cut(std::string_view(p, static_cast<std::size_t>(rest - p)));
  if (label.empty()) {
    c.engine.print_message("#%s: label expected\r\n", c.word);
    return false;
  }
  return true;
}

void run_definition_command(ListContext c, std::string_view argument, bool is_prompt) {
  // Reading goes by pointer up to a NUL and ignores the view's length, so argument must refer to
  // NUL-terminated text.
  const char* p = skip_space_chars(argument.data());
  if (!*p) {
    list_definitions(c);
    return;
  }
  char op = *p++;
  std::string label;
  const char* rest = nullptr;
  switch (op) {
    case '>':
    case '%': {
      bool active = true;
      // The sign is optional and defaults to on. ">-greet hello=wave" defines label "greet" as
      // turned off, with pattern "hello" and command "wave"; "%" in place of ">" makes the pattern
      // a regular expression.
      if (*p == '+' || *p == '-') active = *p++ == '+';
      if (!read_label(c, p, label, rest)) return;
      define(c, op == '%' ? kActionRegex : kActionPlain, active, label, rest);
      return;
    }
    case '<':
    case '=':
    case '+':
    case '-':
      // These operators need only the label: "<greet" deletes, "=greet" shows, "+greet" turns on
      // and "-greet" turns off. Text after the label is ignored.
      if (!read_label(c, p, label, rest)) return;
      if (op == '<')
        delete_labelled(c, label);
      else if (op == '=')
        show_labelled(c, label);
      else
        turn(c, label, op == '+');
      return;
    default:
      if (is_prompt) {
        std::string word = c.word;
        c.engine.screen_print(("#anonymous " + word + "s not supported.#please use labelled " + word + "s.\r\n").c_str());
        return;
      }
      // The character read as an operator belongs to the pattern here, so the pointer steps back
      // over it.
      anonymous(c, p - 1);
  }
}

}  // namespace

void command_action(Engine& engine, std::string_view argument) {
  run_definition_command(ListContext{engine, engine.actions().actions(), "action"}, argument, false);
}

void command_prompt(Engine& engine, std::string_view argument) {
  // The final true makes unlabelled definitions be refused with a message.
  run_definition_command(ListContext{engine, engine.actions().prompts(), "prompt"}, argument, true);
}

// Labelled only, as prompts are: a GMCP trigger has no line to be found by.
void command_gmcpaction(Engine& engine, std::string_view argument) {
  run_definition_command(ListContext{engine, engine.actions().gmcp_actions(), "gmcpaction"}, argument, true);
}

}  // namespace zelbar
