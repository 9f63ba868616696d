// The commands that set or show engine settings: "#separator", "#delim",
// "#quote", "#hilite", "#init", "#time", "#cpu" and "#host".
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "defs/attributes.h"
#include "defs/text_utils.h"
#include "engine/commands.h"
#include "engine/control_state.h"
#include "engine/engine.h"
#include "engine/local_time.h"
#include "engine/parser.h"

namespace zelbar {

namespace {

// Longest word next_word may write; the buffer in command_delim has one byte more for the
// terminator.
constexpr std::size_t kWordMax = 4095;

// The order matters: a prefix selects the first name it begins.
constexpr std::array<std::string_view, 3> kDelimiterSetNames = {"normal", "program", "custom"};

// An empty prefix begins every name, and a prefix longer than the name begins none, since substr
// then yields the whole shorter name.
bool begins(std::string_view name, std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; }

// Names the active set by using its mode as an index, so kDelimiterSetNames must keep the order of
// WordDelimiters::Mode.
void show_delimiters(Engine& engine) {
  WordDelimiters& d = engine.delimiters();
  std::string characters(d.current());
  engine.print_message("#delim: `%s' (%s)\r\n", std::string(kDelimiterSetNames[d.mode()]).c_str(),
                       characters.c_str());
}

// A list that holds no space gets one in front, so ",;" becomes " ,;". The test runs before the
// escapes are resolved and so looks at the characters as typed. unescape_text works in place and
// returns the new length, which the string is then cut to.
void set_custom_delimiters(Engine& engine, const char* rest) {
  std::string characters = rest;
  if (characters.find(' ') == std::string::npos) characters.insert(0, 1, ' ');
  characters.resize(static_cast<std::size_t>(unescape_text(characters.data())));
  engine.delimiters().set_custom(std::move(characters));
}

}  // namespace

// Looks at the first character alone: ";x" sets ";", while a leading space is not skipped and ends
// in the error message.
void command_separator(Engine& engine, char* argument) {
  char c = argument[0];
  if (!c) {
    engine.print_message("#command separator=%c\r\n", engine.separator());
  } else if (c == '|' || c == ';' || c == '~') {
    engine.set_separator(c);
  } else {
    engine.screen_print("#error: command separator must be one of: | ; ~\r\n");
  }
}

void command_delim(Engine& engine, char* argument) {
  char* text = skip_space_chars(argument);
  if (!*text) {
    show_delimiters(engine);
    return;
  }
  char word[kWordMax + 1];
  // The word is cut by the delimiters still in force, as the new set is selected further down.
  const char* rest = next_word(word, sizeof word, text, engine.delimiters().current(), engine.separator());
  int chosen = -1;
  // Stops at the first name the word begins: "p" fails on "normal" and gives 1, "program". The
  // index doubles as the mode in the switch below.
  for (int i = 0; i < static_cast<int>(kDelimiterSetNames.size()) && chosen < 0; ++i)
    if (begins(kDelimiterSetNames[i], word)) chosen = i;
  switch (chosen) {
    case WordDelimiters::kNormal:
    case WordDelimiters::kProgram: engine.delimiters().select(static_cast<WordDelimiters::Mode>(chosen)); break;
    case WordDelimiters::kCustom: set_custom_delimiters(engine, rest); break;
    default: engine.screen_print("#delim [normal|program|{custom <chars>}\r\n"); break;
  }
}

// Without a word the mode flips; "on" and "off" set it. With another word it stays as it was, and
// the message still tells which mode is in force.
void command_quote(Engine& engine, char* argument) {
  bool& verbatim = engine.control().verbatim;
  std::string_view word = skip_space_chars(argument);
  word = word.substr(0, word.find(' '));
  if (word.empty())
    verbatim = !verbatim;
  else if (word == "on")
    verbatim = true;
  else if (word == "off")
    verbatim = false;
  if (engine.option(kOptionInfo)) engine.print_message("#%s mode.\r\n", verbatim ? "verbatim" : "normal");
}

// The on and off texts frame the echo of key bindings.
void command_hilite(Engine& engine, char* argument) {
  std::int32_t code = parse_attribute(skip_space_chars(argument));
  bool info = engine.option(kOptionInfo);
  // Leaves before the hooks are touched, so a wrong attribute keeps the highlighting that was set
  // earlier.
  if (code == kAttributeInvalid) {
    engine.screen_print("#attribute syntax error.\r\n");
    if (info) engine.screen_write(attribute_syntax_help_text());
    return;
  }
  AttributeSequences sequences = attribute_sequences(code);
  engine.hooks().set_input_highlighting(sequences.start, sequences.end);
  // The message stands between the new start and end sequences and so displays the highlighting it
  // announces. Its "o" is completed to "off" for kAttributeNone and to "on" for other codes.
  if (info)
    engine.print_message("#input highlighting is now %so%s%s.\r\n", sequences.start,
                         code == kAttributeNone ? "ff" : "n", sequences.end);
}

// Three forms: without "=" the current command goes to the show buffer, "=" alone clears it, and
// "=text" stores the text exactly as it follows the sign, leading spaces included.
void command_init(Engine& engine, char* argument) {
  char* text = skip_space_chars(argument);
  if (*text != '=') {
    engine.set_show_buffer("#init =" + engine.init_command());
    return;
  }
  std::string_view command = text + 1;
  if (command.empty()) {
    engine.set_init_command({});
    if (engine.option(kOptionInfo)) engine.screen_print("#init cleared.\r\n");
    return;
  }
  // Longer commands are cut without a message; the line printed below shows what was really kept.
  engine.set_init_command(std::string(command.substr(0, Engine::kInitCommandMax)));
  if (engine.option(kOptionInfo)) engine.print_message("#init: %s\r\n", engine.init_command().c_str());
}

void command_time(Engine& engine, char*) {
  engine.refresh_engine_now();
  std::string now = format_local_time(engine.engine_now(), "%a,  %d %b %Y  %H:%M:%S");
  engine.print_message("#current time is %s\r\n", now.c_str());
}

// Both figures count from the values mark_engine_start stored, so that must have run before.
void command_cpu(Engine& engine, char*) {
  const ControlState& control = engine.control();
  engine.refresh_engine_now();
  double used = engine.platform().cpu_seconds() - control.start_cpu_seconds;
  double elapsed = static_cast<double>(engine.engine_now() - control.start_wall_seconds);
  // The first test keeps the division from meeting zero right after the start; the second caps the
  // result when the CPU time has reached the elapsed time. With 0.5 s used in 20 s the result is
  // 0.5 * 100 / 20 = 2.50.
  double percent = elapsed == 0 || elapsed <= used ? 100.0 : used * 100.0 / elapsed;
  engine.print_message("#CPU time used: %.3f sec. (%.2f%%)\r\n", used, percent);
}

void command_host(Engine& engine, char*) { engine.screen_print("#Command not allowed in this version\r\n"); }

// --- Verbatim typed lines --------------------------------------------------------------------

void ControlState::mark_engine_start(Platform& platform) {
  // The zero points for "#cpu": the two are read together so that used and elapsed time cover the
  // same span.
  start_cpu_seconds = platform.cpu_seconds();
  start_wall_seconds = platform.now_seconds();
}

// False means nothing was sent and the caller still has the line to handle. Lines that begin with
// "#" are left to it even in verbatim mode, so "#quote off" can still end the mode; an empty line
// is sent.
bool send_verbatim_typed_line(Engine& engine, std::string_view as_typed) {
  if (!engine.control().verbatim || (!as_typed.empty() && as_typed[0] == '#')) return false;
  // A string_view need not end in a terminator, so the text is copied to get one for c_str().
  std::string typed(as_typed);
  send_instruction(engine, typed.c_str(), true);
  return true;
}

}  // namespace zelbar
