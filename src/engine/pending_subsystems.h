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

// Attributes: the start sequence of an attribute text ("bold red on blue");
// false when its syntax is invalid. The text may be split in place.
bool attribute_start_sequence(Engine& engine, char* text, std::string& start);

// Aliases: the body of the alias with exactly this name, or nullptr.
const std::string* find_alias_text(Engine& engine, const char* name);

// Speedwalk: true when the word was walked.
bool try_speedwalk(Engine& engine, const char* word, bool silent);

// Server text: lines from the receive buffer, and the prompt shown again.
void process_server_text(Engine& engine, char* text, int n);
void show_prompt(Engine& engine);

// Start-up and shutdown: key bindings, definitions file, logs.
void load_default_bindings(Engine& engine);
// Negative when the file could not be read.
int read_definitions_file(Engine& engine);
void save_definitions_file(Engine& engine);
void finish_logs(Engine& engine);
std::int32_t delay_buffer_size(Engine& engine);
void set_buffer_size(Engine& engine, std::int32_t size);

}  // namespace zelbar
