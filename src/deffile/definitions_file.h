// The definitions file: a script of "#" commands that saves and restores the
// engine's definitions.
#pragma once

#include <string_view>

#include <string>

namespace zelbar {

class Engine;
class UserInput;

constexpr int kDefinitionsFileVersion = 6;

// 1 loaded, 0 nothing loaded (no path, or the file cannot be opened), -1 failed.
// At start-up a file that does not exist yet is not an error and says nothing.
int load_definitions(Engine& engine, UserInput& input, bool quiet_when_missing = false);
// 1 saved, -1 failed (the previous file is then untouched).
int save_definitions(Engine& engine, UserInput& input);
// Definitions that files older than the current version relied on.
void load_compatibility_defaults(Engine& engine, UserInput& input, int version);

// The file's text: every line kind in the order the file keeps them.
std::string definitions_text(Engine& engine, UserInput& input);
// Empties what a load replaces (bindings, labels, history and words stay).
void clear_definitions_for_load(Engine& engine);

void command_file(Engine& engine, UserInput& input, std::string_view argument);
void command_save(Engine& engine, UserInput& input, std::string_view argument);
void command_load(Engine& engine, UserInput& input, std::string_view argument);

}  // namespace zelbar
