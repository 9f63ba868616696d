// The text of the definitions file, line kind by line kind; the order of the
// sections is the order the file has always had, and loading relies on it
// (the options come last so that "info" is set again at the end).
#include <cstdio>
#include <string>

#include "deffile/definitions_file.h"
#include "defs/text_utils.h"
#include "defs/variables.h"
#include "engine/engine.h"
#include "engine/pending_subsystems.h"

namespace zelbar {

namespace {

void add_line(std::string& text, const std::string& line) {
  text += line;
  text += '\n';
}

void header_lines(Engine& engine, std::string& text) {
  add_line(text, "#savefile-version " + std::to_string(kDefinitionsFileVersion));
}

void delimiter_line(Engine& engine, std::string& text) {
  static constexpr const char* kModeNames[] = {"normal", "program", "custom"};
  WordDelimiters& d = engine.delimiters();
  std::string line = std::string("#delim ") + kModeNames[d.mode()];
  if (d.mode() == WordDelimiters::kCustom) line += escape_text(d.custom());
  add_line(text, line);
}

void engine_setting_lines(Engine& engine, std::string& text) {
  if (engine.separator() != '|') add_line(text, std::string("#sep ") + engine.separator());
  if (!engine.init_command().empty()) add_line(text, "#init =" + engine.init_command());
  if (engine.mem() != 0) add_line(text, "#setvar mem=" + std::to_string(engine.mem()));
  if (delay_buffer_size(engine) != 0) add_line(text, "#setvar buffer=" + std::to_string(delay_buffer_size(engine)));
}

// Numeric variables share one "#(...)" line; each text variable has its own.
class NumberList {
 public:
  explicit NumberList(std::string& text) : text_(text) {}
  ~NumberList() {
    if (!line_.empty()) add_line(text_, line_ + ")");
  }
  void add(const std::string& name, std::int32_t value) {
    line_ += line_.empty() ? "#(" : ", ";
    line_ += "@" + name + " = " + std::to_string(value);
  }

 private:
  std::string& text_;
  std::string line_;
};

void text_variable_line(std::string& text, const std::string& name, const DynString& value) {
  if (value.length() > 0) add_line(text, "#($" + name + " = \"" + escape_text(value.view()) + "\")");
}

void variable_lines(Engine& engine, std::string& text) {
  Variables& vars = engine.variables();
  {
    NumberList numbers(text);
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
    if (!Variables::is_protected_name(node.name)) text_variable_line(text, node.name, node.payload.text);
  });
}

void option_lines(Engine& engine, std::string& text) {
  std::string line;
  for (int i = 0; i < kOptionCount; ++i) {
    if (i == 0 || i == kOptionWrap) line = "#option";
    line += engine.option(static_cast<OptionIndex>(i)) ? " +" : " -";
    line += kOptionTable[i].name;
    if (i == kOptionSpeedwalk || i == kOptionCount - 1) add_line(text, line);
  }
}

}  // namespace

std::string definitions_text(Engine& engine) {
  std::string text;
  header_lines(engine, text);
  delimiter_line(engine, text);
  engine_setting_lines(engine, text);
  variable_lines(engine, text);
  option_lines(engine, text);
  return text;
}

void clear_definitions_for_load(Engine& engine) { engine.variables().reset(); }

}  // namespace zelbar
