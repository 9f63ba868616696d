// What the engine core calls in subsystems that are not built yet. Each
// function has the shape its subsystem will give it and does the least that
// keeps the engine honest; the subsystem that builds one moves it out.
#pragma once

#include <cstdint>
#include <string>

#include "defs/dyn_string.h"

namespace zelbar {

class Engine;

// Substitution: parameter frames and the two substitution families.
void push_param_frame(Engine& engine);
void pop_param_frame(Engine& engine);
char* set_params_from_words(Engine& engine, char* text);
// Return true when they wrote a substituted text into target.
bool substitute_params(Engine& engine, DynString& target, const char* text);
bool substitute_vars(Engine& engine, DynString& target, const char* text);

// Expressions: the cursor starts after the opening parenthesis and ends where
// evaluation stopped.
void evaluate_only(Engine& engine, char*& cursor);
std::int32_t evaluate_to_number(Engine& engine, char*& cursor);

// Aliases: the body of the alias with exactly this name, or nullptr.
const std::string* find_alias_text(Engine& engine, const char* name);

// Server text: lines from the receive buffer, and the prompt shown again.
void process_server_text(Engine& engine, char* text, int n);
void show_prompt(Engine& engine);

// Start-up and shutdown: key bindings, definitions file.
void load_default_bindings(Engine& engine);
// Negative when the file could not be read.
int read_definitions_file(Engine& engine);
void save_definitions_file(Engine& engine);

}  // namespace zelbar
