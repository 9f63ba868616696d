// The text of the definitions file, line kind by line kind; the order of the
// sections is the order the file has always had, and loading relies on it
// (the options come last so that "info" is set again at the end).
#include <cstdio>
#include <string>

#include "deffile/definitions_file.h"
#include "defs/actions.h"
#include "defs/aliases.h"
#include "defs/attributes.h"
#include "input/key_binding_commands.h"
#include "defs/key_bindings.h"
#include "defs/markers.h"
#include "defs/text_utils.h"
#include "input/history_ring.h"
#include "input/user_input.h"
#include "input/word_ring.h"
#include "defs/variables.h"
#include "engine/engine.h"

namespace zelbar {

namespace {

void add_line(std::string& text, const std::string& line) {
  text += line;
  text += '\n';
}

void header_lines(std::string& text) {
  // The loader picks this line out instead of running it, and compares the number with its own
  // only after the last line has run.
  add_line(text, "#savefile-version " + std::to_string(kDefinitionsFileVersion));
}

void delimiter_line(Engine& engine, std::string& text) {
  static constexpr const char* kModeNames[] = {"normal", "program", "custom"};
  WordDelimiters& d = engine.delimiters();
  std::string line = std::string("#delim ") + kModeNames[d.mode()];
  if (d.mode() == WordDelimiters::kCustom) line += escape_text(d.custom());
  add_line(text, line);
}

// The separator '|', an empty init command and sizes of zero produce no line at all.
void engine_setting_lines(Engine& engine, std::string& text) {
  if (engine.separator() != '|') add_line(text, std::string("#sep ") + engine.separator());
  if (!engine.init_command().empty()) add_line(text, "#init =" + engine.init_command());
  if (engine.mem() != 0) add_line(text, "#setvar mem=" + std::to_string(engine.mem()));
  if (engine.hooks().delay_buffer_size() != 0) add_line(text, "#setvar buffer=" + std::to_string(engine.hooks().delay_buffer_size()));
}

// Numeric variables share one "#(...)" line; each text variable has its own.
class NumberList {
 public:
  explicit NumberList(std::string& text) : text_(text) {}
  // The closing bracket is written when the object goes out of scope, so the scope decides where
  // the line lands in the text. A list that received nothing leaves no line.
  ~NumberList() {
    if (!line_.empty()) add_line(text_, line_ + ")");
  }
  // Adding "-2" with 5 and then "-1" with 7 builds "#(@-2 = 5, @-1 = 7", which the destructor
  // completes with ")".
  void add(const std::string& name, std::int32_t value) {
    line_ += line_.empty() ? "#(" : ", ";
    line_ += "@" + name + " = " + std::to_string(value);
  }

 private:
  // Must outlive this object, as the destructor still appends to it.
  std::string& text_;
  std::string line_;
};

// An empty value gets no line, since a load resets the variables before it runs the file.
void text_variable_line(std::string& text, const std::string& name, const DynString& value) {
  if (value.length() > 0) add_line(text, "#($" + name + " = \"" + escape_text(value.view()) + "\")");
}

void variable_lines(Engine& engine, std::string& text) {
  Variables& vars = engine.variables();
  {
    // The inner block ends the list here, so the numbered numbers are written before the numbered
    // texts below.
    NumberList numbers(text);
    // Numbered variables are named by their index, from kFirstNumbered up to -1; indexes from 0 on
    // are not saved. Zero values are left out, here and among the named numbers.
    for (int i = Variables::kFirstNumbered; i < 0; ++i)
      if (*vars.number_at(i) != 0) numbers.add(std::to_string(i), *vars.number_at(i));
  }
  for (int i = Variables::kFirstNumbered; i < 0; ++i) text_variable_line(text, std::to_string(i), *vars.text_at(i));
  {
    NumberList numbers(text);
    vars.for_each_ascending(VariableKind::Number, [&](Variables::Node& node) {
      if (node.payload.number != 0) numbers.add(node.name, node.payload.number);
    });
  }
  vars.for_each_ascending(VariableKind::Text, [&](Variables::Node& node) {
    // Text variables with a protected name are never written to the file.
    if (!Variables::is_protected_name(node.name)) text_variable_line(text, node.name, node.payload.text);
  });
}

void alias_lines(Engine& engine, std::string& text) {
  engine.aliases().table().for_each_ascending(
      [&](AliasTable::Node& node) { add_line(text, "#alias " + escape_text(node.name) + "=" + node.payload); });
}

void action_lines(const char* command, ActionList& list, std::string& text) {
  // A plain, active action labelled 7 gives "#action >+7 pattern=command". Pattern and command are
  // stored as typed, so they go out without escaping. The list's order is kept because the first
  // match wins, and the loader sets the nice value to 0 so that it survives the load.
  for (ActionNode* a = list.first(); a; a = a->next.get())
    add_line(text, std::string(command) + " " + a->kind_char() + a->state_char() + a->label + " " + a->pattern + "=" +
                       a->command);
}

void marker_lines(Engine& engine, std::string& text) {
  // The "^" is added outside the escaped pattern, so that it still reads as the anchor and not as
  // part of the text.
  for (MarkerNode* m = engine.markers().first(); m; m = m->next.get())
    add_line(text, std::string("#mark ") + (m->anchored() ? "^" : "") + escape_text(m->pattern()) + "=" +
                       describe_attribute(m->attribute()));
}

// Oldest first: from the slot after the next free one round to the newest.
void history_lines(Engine& engine, UserInput& input, std::string& text) {
  if (!engine.option(kOptionHistory)) return;
  const HistoryRing& ring = input.history();
  // The count stops short of kSlots, so the slot at next() itself is not saved. The index can run
  // past the last slot and relies on slot() to wrap it. Unused and empty slots are skipped.
  for (int i = 1; i < HistoryRing::kSlots; ++i) {
    const auto& slot = ring.slot(ring.next() + i);
    if (slot && !slot->empty()) add_line(text, "#put " + escape_text(*slot));
  }
}

constexpr std::size_t kWordLineLimit = 80;

void word_lines(Engine& engine, UserInput& input, std::string& text) {
  if (!engine.option(kOptionWords)) return;
  std::string line = "#add";
  for (std::string_view word : input.words().words_oldest_first()) {
    std::string escaped = escape_text(word);
    // "#add" is four characters, so a size above 4 means the line already holds a word. At 70
    // characters a word of 8 still fits, making 79, while one of 9 would reach 80 and starts a new
    // line. A single word longer than the limit still gets a line of its own.
    if (line.size() > 4 && line.size() + escaped.size() + 1 >= kWordLineLimit) {
      add_line(text, line);
      line = "#add";
    }
    line += " " + escaped;
  }
  // Writes the last, partly filled line; without any words there is none.
  if (line.size() > 4) add_line(text, line);
}

void binding_lines(UserInput& input, std::string& text) {
  for (KeyBinding* b = input.bindings().first(); b; b = b->next.get())
    add_line(text, "#bind " + b->name + " " + key_sequence_text(b->sequence) + "=" + binding_action_text(*b));
}

void option_lines(Engine& engine, std::string& text) {
  std::string line;
  for (int i = 0; i < kOptionCount; ++i) {
    // The options go out as two lines, one ending with speedwalk and one starting with wrap. That
    // holds only while kOptionWrap directly follows kOptionSpeedwalk: an option placed between
    // them would be added to a line already written and then lost.
    if (i == 0 || i == kOptionWrap) line = "#option";
    line += engine.option(static_cast<OptionIndex>(i)) ? " +" : " -";
    line += kOptionTable[i].name;
    if (i == kOptionSpeedwalk || i == kOptionCount - 1) add_line(text, line);
  }
}

}  // namespace

// The whole text is built in memory before save_definitions opens its temporary file, so no
// half-built section reaches the disk.
std::string definitions_text(Engine& engine, UserInput& input) {
  std::string text;
  header_lines(text);
  delimiter_line(engine, text);
  engine_setting_lines(engine, text);
  alias_lines(engine, text);
  action_lines("#action", engine.actions().actions(), text);
  action_lines("#prompt", engine.actions().prompts(), text);
  action_lines("#gmcpaction", engine.actions().gmcp_actions(), text);
  marker_lines(engine, text);
  variable_lines(engine, text);
  history_lines(engine, input, text);
  word_lines(engine, input, text);
  binding_lines(input, text);
  option_lines(engine, text);
  return text;
}

// Called only once the file is open, so a missing file costs no definitions. Zero numbers and
// empty texts have no line in the file and depend on the reset here.
void clear_definitions_for_load(Engine& engine) {
  engine.aliases().clear();
  engine.actions().actions().clear();
  engine.actions().prompts().clear();
  engine.actions().gmcp_actions().clear();
  engine.markers().clear();
  engine.variables().reset();
}

}  // namespace zelbar
