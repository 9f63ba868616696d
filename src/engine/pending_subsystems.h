// What the engine core calls in subsystems that are not built yet. Each
// function has the shape its subsystem will give it and does the least that
// keeps the engine honest; the subsystem that builds one moves it out.
#pragma once

#include <cstdint>
#include <string>

#include "defs/dyn_string.h"

namespace zelbar {

class Engine;

// Automap: the steps walked, oldest first, as the evaluator's "map" reads them.
std::string map_text(Engine& engine);

// Speedwalk: true when the word was walked.
bool try_speedwalk(Engine& engine, const char* word, bool silent);

// Start-up and shutdown: key bindings, definitions file, logs.
void load_default_bindings(Engine& engine);
// Negative when the file could not be read.
int read_definitions_file(Engine& engine);
void save_definitions_file(Engine& engine);
void finish_logs(Engine& engine);
std::int32_t delay_buffer_size(Engine& engine);
void set_buffer_size(Engine& engine, std::int32_t size);

}  // namespace zelbar
