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
// The text of parameter $n (0..9) of the current level; nullptr when it has none.
const DynString* param_text(Engine& engine, int n);
// Return true when they wrote a substituted text into target.
bool substitute_params(Engine& engine, DynString& target, const char* text);
bool substitute_vars(Engine& engine, DynString& target, const char* text);

// Expressions: the cursor starts after the opening parenthesis and ends where
// evaluation stopped.
void evaluate_only(Engine& engine, char*& cursor);
std::int32_t evaluate_to_number(Engine& engine, char*& cursor);
// 0 on failure (engine_error set, nothing printed), 1 for a number result, 2
// for a string; a number result is stored, a string result stores nothing.
int evaluate_to_number(Engine& engine, std::int32_t& result, char*& cursor);
// As above; a number result becomes its decimal text, a string replaces result.
int evaluate_to_string(Engine& engine, DynString& result, char*& cursor);
// The "(expr)" form: the cursor stands on "("; a number (else error 18)
// followed by ")" (else error 10); on success the cursor is past the ")".
bool evaluate_number_in_parens(Engine& engine, char*& cursor, std::int32_t& value);
// The argument of a "[<|!]{text|(expr)}" command: the text, its mode and its
// line range; false after "#command: " and the error report.
struct TextArgument {
  const char* text = nullptr;
  char mode = 0;  // '<', '!' or 0
  std::int32_t start = 0;
  std::int32_t end = 0;
};
bool read_text_argument(Engine& engine, char* argument, DynString& result, const char* command,
                        bool numbers_allowed, TextArgument& out);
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
// Markers: the text with the markers applied, and "\r\n" when asked.
void print_with_markers(Engine& engine, const char* text, bool add_newline);
void show_prompt(Engine& engine);

// "#reset" of each definition list; bindings get their defaults back.
void reset_aliases(Engine& engine);
void reset_actions(Engine& engine);
void reset_prompts(Engine& engine);
void reset_bindings(Engine& engine);
void reset_markers(Engine& engine);
void reset_variables(Engine& engine);

// Start-up and shutdown: key bindings, definitions file, logs.
void load_default_bindings(Engine& engine);
// Negative when the file could not be read.
int read_definitions_file(Engine& engine);
void save_definitions_file(Engine& engine);
void finish_logs(Engine& engine);
std::int32_t delay_buffer_size(Engine& engine);
void set_buffer_size(Engine& engine, std::int32_t size);

}  // namespace zelbar
