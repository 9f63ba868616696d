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
// The argument of a "{text|(expr)}" command: a plain text unescaped in place,
// or the expression's value in `result`. nullptr after "#command: " and the
// error report.
const char* read_simple_argument(Engine& engine, char* text, DynString& result, const char* command);

// Aliases: the body of the alias with exactly this name, or nullptr.
const std::string* find_alias_text(Engine& engine, const char* name);

// Speedwalk: true when the word was walked.
bool try_speedwalk(Engine& engine, const char* word, bool silent);

// Server text: lines from the receive buffer, and the prompt shown again.
void process_server_text(Engine& engine, char* text, int n);
void show_prompt(Engine& engine);

// Start-up and shutdown: definitions file, logs.
// Negative when the file could not be read.
int read_definitions_file(Engine& engine);
void save_definitions_file(Engine& engine);
void finish_logs(Engine& engine);
std::int32_t delay_buffer_size(Engine& engine);
void set_buffer_size(Engine& engine, std::int32_t size);

}  // namespace zelbar
