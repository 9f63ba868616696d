#include "engine/pending_subsystems.h"

#include "defs/engine_error.h"
#include "defs/text_utils.h"
#include "engine/engine.h"

namespace zelbar {

// Until markers and attributes exist, only the empty attribute is known.
bool attribute_start_sequence(Engine&, char* text, std::string& start) {
  start.clear();
  return *skip_space_chars(text) == 0;
}

const std::string* find_alias_text(Engine&, const char*) { return nullptr; }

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
void reset_markers(Engine&) {}

// Until the definitions file is read, there is nothing to read: not a failure.
int read_definitions_file(Engine&) { return 0; }
void save_definitions_file(Engine&) {}

}  // namespace zelbar
