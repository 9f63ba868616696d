#include "engine/pending_subsystems.h"

#include "defs/engine_error.h"
#include "defs/text_utils.h"
#include "engine/engine.h"

namespace zelbar {

void push_param_frame(Engine&) {}
void pop_param_frame(Engine&) {}
char* set_params_from_words(Engine&, char* text) { return text; }
bool substitute_params(Engine&, DynString&, const char*) { return false; }
bool substitute_vars(Engine&, DynString&, const char*) { return false; }

void evaluate_only(Engine& engine, char*&) { engine.engine_error() = kErrorNotCompleted; }
std::int32_t evaluate_to_number(Engine& engine, char*&) {
  engine.engine_error() = kErrorNotCompleted;
  return 0;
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

// Until the definitions file is read, there is nothing to read: not a failure.
int read_definitions_file(Engine&) { return 0; }
void save_definitions_file(Engine&) {}
void finish_logs(Engine&) {}
std::int32_t delay_buffer_size(Engine&) { return 0; }
void set_buffer_size(Engine&, std::int32_t) {}

}  // namespace zelbar
