#include "engine/pending_subsystems.h"

#include "defs/engine_error.h"
#include "defs/text_utils.h"
#include "engine/engine.h"

namespace zelbar {

void push_param_frame(Engine&) {}
void pop_param_frame(Engine&) {}
char* set_params_from_words(Engine&, char* text) { return text; }
const DynString* param_text(Engine&, int) { return nullptr; }
bool substitute_params(Engine&, DynString&, const char*) { return false; }
bool substitute_vars(Engine&, DynString&, const char*) { return false; }

void evaluate_only(Engine& engine, char*&) { engine.engine_error() = kErrorNotCompleted; }
std::int32_t evaluate_to_number(Engine& engine, char*&) {
  engine.engine_error() = kErrorNotCompleted;
  return 0;
}

int evaluate_to_number(Engine& engine, std::int32_t&, char*&) {
  engine.engine_error() = kErrorNotCompleted;
  return 0;
}
int evaluate_to_string(Engine& engine, DynString&, char*&) {
  engine.engine_error() = kErrorNotCompleted;
  return 0;
}
bool evaluate_number_in_parens(Engine& engine, char*&, std::int32_t&) {
  engine.engine_error() = kErrorNotCompleted;
  return false;
}

bool read_text_argument(Engine& engine, char* argument, DynString&, const char* command, bool,
                        TextArgument& out) {
  out = TextArgument{};
  char* text = argument;
  char* p = skip_space_chars(argument);
  if (*p == '<' || *p == '!') {
    out.mode = *p;
    text = p = skip_space_chars(p + 1);
  }
  if (*p != '(') {
    unescape_text(text);
    out.text = text;
    return true;
  }
  engine.engine_error() = kErrorNotCompleted;
  engine.print_message("#%s: ", command);
  engine.report_error();
  return false;
}

const char* read_simple_argument(Engine& engine, char* text, DynString&, const char* command) {
  if (*skip_space_chars(text) != '(') {
    unescape_text(text);
    return text;
  }
  engine.engine_error() = kErrorNotCompleted;
  engine.print_message("#%s: ", command);
  engine.report_error();
  return nullptr;
}

const std::string* find_alias_text(Engine&, const char*) { return nullptr; }

bool try_speedwalk(Engine&, const char*, bool) { return false; }

// Until prompts and actions exist, every line is shown as it came.
void process_server_text(Engine& engine, char* text, int n) { engine.screen_write(text, n); }
void show_prompt(Engine&) {}
void print_with_markers(Engine& engine, const char* text, bool add_newline) {
  engine.screen_print(text);
  if (add_newline) engine.screen_print("\r\n");
}

void reset_aliases(Engine&) {}
void reset_actions(Engine&) {}
void reset_prompts(Engine&) {}
void reset_bindings(Engine&) {}
void reset_markers(Engine&) {}
void reset_variables(Engine&) {}

void load_default_bindings(Engine&) {}
// Until the definitions file is read, there is nothing to read: not a failure.
int read_definitions_file(Engine&) { return 0; }
void save_definitions_file(Engine&) {}
void finish_logs(Engine&) {}
std::int32_t delay_buffer_size(Engine&) { return 0; }
void set_buffer_size(Engine&, std::int32_t) {}

}  // namespace zelbar
