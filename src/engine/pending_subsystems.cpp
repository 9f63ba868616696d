#include "engine/pending_subsystems.h"

#include "defs/engine_error.h"
#include "engine/engine.h"

namespace zelbar {

void push_param_frame(Engine&) {}
void pop_param_frame(Engine&) {}
char* set_params_from_words(Engine&, char* text) { return text; }
void set_params_from_match(Engine&, const char*, const std::int32_t*, const std::int32_t*) {}
const DynString* param_text(Engine&, int) { return nullptr; }
bool substitute_params(Engine&, DynString&, const char*) { return false; }
bool substitute_vars(Engine&, DynString&, const char*) { return false; }

void evaluate_only(Engine& engine, char*&) { engine.engine_error() = kErrorNotCompleted; }
std::int32_t evaluate_to_number(Engine& engine, char*&) {
  engine.engine_error() = kErrorNotCompleted;
  return 0;
}

int evaluate_to_string(Engine& engine, DynString&, char*&) {
  engine.engine_error() = kErrorNotCompleted;
  return 0;
}

bool try_speedwalk(Engine&, const char*, bool) { return false; }

void load_default_bindings(Engine&) {}
// Until the definitions file is read, there is nothing to read: not a failure.
int read_definitions_file(Engine&) { return 0; }
void save_definitions_file(Engine&) {}
void finish_logs(Engine&) {}
std::int32_t delay_buffer_size(Engine&) { return 0; }
void set_buffer_size(Engine&, std::int32_t) {}

}  // namespace zelbar
