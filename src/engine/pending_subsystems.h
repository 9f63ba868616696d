// What the engine core calls in subsystems that are not built yet. Each
// function has the shape its subsystem will give it and does the least that
// keeps the engine honest; the subsystem that builds one moves it out.
#pragma once

#include <cstdint>
#include <string>

#include "defs/dyn_string.h"

namespace zelbar {

class Engine;

// Attributes: the start sequence of an attribute text ("bold red on blue");
// false when its syntax is invalid. The text may be split in place.
bool attribute_start_sequence(Engine& engine, char* text, std::string& start);

// Aliases: the body of the alias with exactly this name, or nullptr.
const std::string* find_alias_text(Engine& engine, const char* name);

// Server text: lines from the receive buffer, and the prompt shown again.
void process_server_text(Engine& engine, char* text, int n);
// Markers: the text with the markers applied, and "\r\n" when asked.
void print_with_markers(Engine& engine, const char* text, bool add_newline);
void show_prompt(Engine& engine);

// "#reset" of each definition list.
void reset_aliases(Engine& engine);
void reset_actions(Engine& engine);
void reset_prompts(Engine& engine);
void reset_markers(Engine& engine);

// Start-up and shutdown: definitions file.
// Negative when the file could not be read.
int read_definitions_file(Engine& engine);
void save_definitions_file(Engine& engine);

}  // namespace zelbar
