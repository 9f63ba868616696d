// "#bind", "#rebind", "#rebindall", "#rebindALL", "#key" and "#keyedit".
#include "input/key_binding_commands.h"

#include <string>

#include "defs/key_bindings.h"
#include "defs/text_utils.h"
#include "input/input_commands.h"
#include "engine/engine.h"
#include "input/line_editor.h"
#include "input/user_input.h"

namespace zelbar {

namespace {

// A line handed over for editing is cut to one character less than this, 4095.
constexpr std::size_t kShowBufferSize = 4096;

KeyBindings& bindings_of(UserInput& input) { return input.bindings(); }

// What a binding does. With kRunBoundCommand the text is the command to run; with any other
// function it is that function's optional argument.
struct Action {
  int function = kRunBoundCommand;
  std::optional<std::string> text;
};

// An editing function's name first, else a command.
Action action_from_text(std::string_view text) {
  // Function 0 means that the text names no editing function, so the whole of it is kept as a
  // command.
  ParsedEditingFunction parsed = parse_editing_function(text);
  if (parsed.function != 0) return {parsed.function, parsed.argument};
  return {kRunBoundCommand, std::string(text)};
}

void print_binding(UserInput& input, std::string_view verb, const KeyBinding& binding) {
  Engine& engine = input.engine();
  engine.screen_write(binding_line(verb, binding));
}

// The first space that no backslash escapes, or npos.
std::size_t unescaped_space(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == ' ' && (i == 0 || text[i - 1] != '\\')) return i;
  return std::string_view::npos;
}

std::size_t unescaped_equals(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '=' && (i == 0 || text[i - 1] != '\\')) return i;
  return std::string_view::npos;
}

std::string_view skip_spaces(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view trim_trailing_spaces(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

void ask_for_key(UserInput& input, const std::string& name) {
  Engine& engine = input.engine();
  engine.print_message("#please press the key `%s' : ", name.c_str());
}

// Lists one of the two kinds: editing functions when `editing` is set, commands otherwise. The
// lines are gathered first, so that the heading appears only when there is something below it.
void list_bindings(UserInput& input, bool editing) {
  Engine& engine = input.engine();
  std::string listing;
  for (KeyBinding* b = bindings_of(input).first(); b; b = b->next.get())
    if ((b->function != kRunBoundCommand) == editing) listing += binding_line("bind", *b);
  if (listing.empty()) {
    engine.screen_print("#no key bindings defined.\r\n");
    return;
  }
  engine.screen_print(editing ? "#line-editing keys:\r\n" : "#user-defined keys:\r\n");
  engine.screen_write(listing);
}

// Handles name, sequence and action given together. `space` and `equals` are positions in
// `argument`, and `equals` may be npos. For `k ^A=look` they are 1 and 4: the name is `k`, the
// sequence `^A` and the action `look`. A missing or empty action is refused before anything is
// removed, so an existing binding of that name stays.
void bind_three_parts(UserInput& input, std::string_view argument, std::size_t space, std::size_t equals) {
  Engine& engine = input.engine();
  std::string name(argument.substr(0, space));
  std::string_view after_name = skip_spaces(argument.substr(space));
  std::size_t eq_in_rest = unescaped_equals(after_name);
  std::string_view typed_sequence = after_name.substr(0, eq_in_rest);
  std::string_view action =
      equals == std::string_view::npos ? std::string_view() : argument.substr(equals + 1);
  if (action.empty()) {
    engine.print_message("#syntax error: `#bind %s %.*s'\r\n", name.c_str(), static_cast<int>(after_name.size()),
                         after_name.data());
    return;
  }
  KeyBindings& bindings = bindings_of(input);
  // Looked up before the removal, because the message below must tell a redefinition from a new
  // binding.
  bool existed = bindings.find(name) != nullptr;
  bindings.remove(name);
  Action parsed = action_from_text(action);
  bindings.insert(name, parse_key_sequence(typed_sequence), parsed.function, parsed.text);
  if (engine.option(kOptionInfo))
    engine.print_message("#%s: %s %.*s=%.*s\r\n", existed ? "redefined key" : "new key binding", name.c_str(),
                         static_cast<int>(typed_sequence.size()), typed_sequence.data(),
                         static_cast<int>(action.size()), action.data());
}

// Four cases, by whether the action is empty and the name is bound. An action for a bound name
// replaces what the key does and keeps its sequence; for an unbound name it waits for a key. An
// empty action, as in `k=`, deletes the binding, or reports that there is none.
void bind_name_and_action(UserInput& input, std::string name, std::string_view action) {
  Engine& engine = input.engine();
  KeyBindings& bindings = bindings_of(input);
  KeyBinding* binding = bindings.find(name);
  if (!action.empty() && binding) {
    Action parsed = action_from_text(action);
    binding->function = parsed.function;
    binding->text = parsed.text;
    if (engine.option(kOptionInfo))
      engine.print_message("#redefined key: %s %s=%.*s\r\n", name.c_str(),
                           key_sequence_text(binding->sequence).c_str(), static_cast<int>(action.size()),
                           action.data());
  } else if (!action.empty()) {
    ask_for_key(input, name);
    // The action is kept as plain text and parsed only in capture_new_binding, when the key has
    // arrived.
    bindings.start_new_binding(std::move(name), std::string(action));
  } else if (binding) {
    // Printed before the removal, since `binding` must not be used after it.
    if (engine.option(kOptionInfo)) print_binding(input, "deleting key binding:", *binding);
    bindings.remove(name);
  } else {
    engine.print_message("#no such key: `%s'\r\n", name.c_str());
  }
}

// The command line that would define the binding again, ready to edit.
void show_binding(UserInput& input, const std::string& name) {
  Engine& engine = input.engine();
  KeyBinding* binding = bindings_of(input).find(name);
  if (!binding) {
    engine.print_message("#no such key: `%s'\r\n", name.c_str());
    return;
  }
  std::string line = "#bind " + binding->name + " " + key_sequence_text(binding->sequence) + "=" +
                     binding_action_text(*binding);
  if (line.size() >= kShowBufferSize) line.resize(kShowBufferSize - 1);
  engine.set_show_buffer(std::move(line));
}

// "#rebind" of the binding, alone or as one step of a series.
void start_rebinding(UserInput& input, const KeyBinding& binding) {
  // Only asks and notes the name; the sequence changes later, when capture_key brings the
  // keystroke.
  ask_for_key(input, binding.name);
  bindings_of(input).start_rebinding(binding.name);
}

// The next binding of a "#rebindall" series after `name`, or nullptr.
KeyBinding* next_in_series(KeyBindings& bindings, std::string_view name) {
  // An empty name starts at the head of the list. Rebinding changes a sequence but not a name, so
  // the name of the last binding still marks the place in the series.
  KeyBinding* b = bindings.first();
  if (!name.empty()) b = bindings.after(name);
  while (b && bindings.series() == KeyBindings::Series::SkipTrivial && is_trivial_key_sequence(b->sequence))
    b = b->next.get();
  return b;
}

// Asks for one key and returns. capture_rebinding calls this again after each successful
// rebinding, until no binding is left and the series ends.
void continue_series(UserInput& input, const std::string& previous) {
  KeyBindings& bindings = bindings_of(input);
  KeyBinding* next = next_in_series(bindings, previous);
  if (!next) {
    bindings.set_series(KeyBindings::Series::None);
    return;
  }
  start_rebinding(input, *next);
}

void end_capture(KeyBindings& bindings) {
  bindings.end_capture();
  bindings.set_series(KeyBindings::Series::None);
}

void send_line_feed(UserInput& input) { Engine& engine = input.engine(); engine.connection().send("\n", 1); }

void capture_new_binding(UserInput& input, std::string_view keystroke) {
  Engine& engine = input.engine();
  KeyBindings& bindings = bindings_of(input);
  // Both are copied out before the capture is closed, so they stay usable whatever closing it does
  // to them.
  std::string name = bindings.pending_name();
  std::string action = bindings.pending_action();
  end_capture(bindings);
  engine.screen_write("\r\n", 2);
  // capture_key has turned away empty keystrokes, so there is a first byte.
  auto first = static_cast<unsigned char>(keystroke[0]);
  // A keystroke that begins with a printable character is refused: `a` (0x61) is, while Ctrl-A
  // (0x01) or a sequence that begins with escape goes on.
  if (first >= 0x20 && first <= 0x7E) {
    engine.screen_print("#that is not a redefinable key.\r\n");
    send_line_feed(input);
    return;
  }
  // On a conflict nothing has been removed or inserted yet, so the list stays as it was.
  if (KeyBinding* other = bindings.conflicting(keystroke, false, nullptr)) {
    print_binding(input, "key already bound as:", *other);
    return;
  }
  // A binding of that name made meanwhile (by an action, say) gives way.
  bindings.remove(name);
  Action parsed = action_from_text(action);
  bindings.insert(name, std::string(keystroke), parsed.function, parsed.text);
  if (engine.option(kOptionInfo)) {
    engine.print_message("#new key binding: %s %s=%s\r\n", name.c_str(), key_sequence_text(keystroke).c_str(),
                         action.c_str());
    send_line_feed(input);
  }
}

void capture_rebinding(UserInput& input, std::string_view keystroke) {
  KeyBindings& bindings = bindings_of(input);
  std::string name = bindings.pending_name();
  // Closes only this capture. The series setting must survive, because it decides below whether
  // another key is asked for.
  bindings.end_capture();
  // The binding is found again by name, as no pointer to it is kept while the key is awaited.
  KeyBinding* binding = bindings.find(name);
  if (!binding) {  // deleted while the key was awaited
    bindings.set_series(KeyBindings::Series::None);
    return;
  }
  if (KeyBinding* other = bindings.conflicting(keystroke, true, binding)) {
    print_binding(input, "key already bound as:", *other);
    bindings.set_series(KeyBindings::Series::None);
    return;
  }
  binding->sequence.assign(keystroke);
  print_binding(input, "redefined key:", *binding);
  // After a single "#rebind" the series is None, and the work ends here.
  if (bindings.series() != KeyBindings::Series::None) continue_series(input, name);
}

void start_series(UserInput& input, KeyBindings::Series series) {
  KeyBindings& bindings = bindings_of(input);
  // Set before the first step, because next_in_series reads it to decide whether trivial sequences
  // are passed over.
  bindings.set_series(series);
  continue_series(input, std::string());
}

}  // namespace

// The reverse of action_from_text: a function's name and argument are joined by one space, so the
// result can be parsed again.
std::string binding_action_text(const KeyBinding& binding) {
  if (binding.function == kRunBoundCommand) return binding.text.value_or(std::string());
  std::string text(editing_function_name(binding.function));
  if (binding.text) text += " " + *binding.text;
  return text;
}

std::string binding_line(std::string_view verb, const KeyBinding& binding) {
  std::string line = "#";
  line += verb;
  line += " " + binding.name + " " + key_sequence_text(binding.sequence) + "=" + binding_action_text(binding);
  return line + "\r\n";
}

void load_default_bindings(UserInput& input) {
  KeyBindings& bindings = bindings_of(input);
  bindings.clear();
  for (const DefaultKeyBinding& d : kDefaultKeyBindings) {
    // Defaults take the same path as typed actions, so one that names no editing function becomes
    // a command.
    Action parsed = action_from_text(d.action);
    bindings.insert(std::string(d.name), std::string(d.sequence), parsed.function, parsed.text);
  }
}

void reset_key_bindings(UserInput& input) { load_default_bindings(input); }

// Does nothing when no capture is under way. An empty keystroke leaves a waiting capture as it is.
void capture_key(UserInput& input, std::string_view keystroke) {
  if (keystroke.empty()) return;
  if (bindings_of(input).capture() == KeyCapture::NewBinding)
    capture_new_binding(input, keystroke);
  else if (bindings_of(input).capture() == KeyCapture::Rebinding)
    capture_rebinding(input, keystroke);
}

void command_bind(UserInput& input, std::string_view argument) {
  std::string_view text = trim_trailing_spaces(skip_spaces(argument));
  if (text.empty() || text == "edit") {
    list_bindings(input, !text.empty());
    return;
  }
  // The trimmed text serves only the listing and showing forms. The others work on this one, so
  // that spaces at the end of an action are kept.
  std::string_view untrimmed = skip_spaces(argument);
  std::size_t equals = unescaped_equals(untrimmed);
  std::size_t space = unescaped_space(untrimmed);
  // npos is larger than any position, so without an equals sign `k ^A` also goes to
  // bind_three_parts, which reports the syntax error. In `k =look` the next character after the
  // space is the equals sign itself, at 2, so there is no sequence and the form with name and
  // action applies.
  if (space != std::string_view::npos && space < equals) {
    std::size_t next = untrimmed.find_first_not_of(' ', space);
    if (next != std::string_view::npos && next < equals) {
      bind_three_parts(input, untrimmed, space, equals);
      return;
    }
  }
  if (equals != std::string_view::npos) {
    std::string name(trim_trailing_spaces(untrimmed.substr(0, equals)));
    bind_name_and_action(input, std::move(name), untrimmed.substr(equals + 1));
    return;
  }
  show_binding(input, std::string(text));
}

namespace {

// The name at the start of the argument: up to the first unescaped space.
std::string leading_name(std::string_view argument) {
  std::string_view text = skip_spaces(argument);
  // Without an unescaped space the count is npos, and the whole text is the name.
  return std::string(text.substr(0, unescaped_space(text)));
}

}  // namespace

void command_rebind(UserInput& input, std::string_view argument) {
  Engine& engine = input.engine();
  std::string name = leading_name(argument);
  if (name.empty()) {
    engine.screen_print("#rebind: missing key.\n");
    return;
  }
  KeyBinding* binding = bindings_of(input).find(name);
  if (!binding) {
    engine.print_message("#no such key: `%s'\r\n", name.c_str());
    return;
  }
  // Ends any series still waiting for a key, so that this rebinding does not go on to further
  // bindings.
  bindings_of(input).set_series(KeyBindings::Series::None);
  start_rebinding(input, *binding);
}

void command_rebindall(UserInput& input, std::string_view) { start_series(input, KeyBindings::Series::SkipTrivial); }

void command_rebindALL(UserInput& input, std::string_view) { start_series(input, KeyBindings::Series::All); }

void command_key(UserInput& input, std::string_view argument) {
  Engine& engine = input.engine();
  std::string name = leading_name(argument);
  if (name.empty()) return;
  KeyBinding* binding = bindings_of(input).find(name);
  if (!binding) {
    engine.print_message("#no such key: `%s'\r\n", name.c_str());
    return;
  }
  // Copies, because what runs may change or delete the binding. Unlike dispatch_key_sequence, this
  // does not record the function as the last one.
  int function = binding->function;
  std::optional<std::string> text = binding->text;
  call_binding_function(input, function, text);
}

void command_keyedit(UserInput& input, std::string_view argument) {
  Engine& engine = input.engine();
  std::string_view text = skip_spaces(argument);
  if (text.empty()) return;
  // Parsed as a binding's action is, but with no fallback to a command: an unknown name is an
  // error here.
  ParsedEditingFunction parsed = parse_editing_function(text);
  if (parsed.function == 0) {
    std::string name(text.substr(0, text.find(' ')));
    engine.print_message("#no such editing function: `%s'\r\n", name.c_str());
    return;
  }
  call_binding_function(input, parsed.function, parsed.argument);
}

}  // namespace zelbar
