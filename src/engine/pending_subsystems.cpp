#include "engine/pending_subsystems.h"

#include "defs/engine_error.h"
#include "defs/text_utils.h"
#include "engine/engine.h"

namespace zelbar {

// Until the automap exists, nothing has been walked.
std::string map_text(Engine&) { return std::string(); }

// Until markers and attributes exist, only the empty attribute is known.
bool attribute_start_sequence(Engine&, char* text, std::string& start) {
  start.clear();
  return *skip_space_chars(text) == 0;
}

const std::string* find_alias_text(Engine&, const char*) { return nullptr; }

bool try_speedwalk(Engine&, const char*, bool) { return false; }

// Until prompts and actions exist, every line is shown as it came.
void process_server_text(Engine& engine, char* text, int n) { engine.screen_write(text, n); }
void show_prompt(Engine&) {}

void load_default_bindings(Engine&) {}
// Until the definitions file is read, there is nothing to read: not a failure.
int read_definitions_file(Engine&) { return 0; }
void save_definitions_file(Engine&) {}
void finish_logs(Engine&) {}
std::int32_t delay_buffer_size(Engine&) { return 0; }
void set_buffer_size(Engine&, std::int32_t) {}

}  // namespace zelbar
