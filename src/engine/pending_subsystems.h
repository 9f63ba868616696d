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
// Fills $0..$9 of the current level from a match: $N is text[starts[N], ends[N]),
// empty unless starts[N] < ends[N]; @0..@9 become 0.
void set_params_from_match(Engine& engine, const char* text, const std::int32_t* starts,
                           const std::int32_t* ends);
// The text of parameter $n (0..9) of the current level; nullptr when it has none.
const DynString* param_text(Engine& engine, int n);
// Return true when they wrote a substituted text into target.
bool substitute_params(Engine& engine, DynString& target, const char* text);
bool substitute_vars(Engine& engine, DynString& target, const char* text);

// Expressions: the cursor starts after the opening parenthesis and ends where
// evaluation stopped.
void evaluate_only(Engine& engine, char*& cursor);
std::int32_t evaluate_to_number(Engine& engine, char*& cursor);
// 0 on failure, 1 for a number result (given as its decimal text), 2 for a string.
int evaluate_to_string(Engine& engine, DynString& result, char*& cursor);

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
