// The table of "#" commands and the dispatch of a command word.
#pragma once

#include <array>
#include <string_view>

namespace zelbar {

class Engine;

// A command receives the text that follows its word (it may begin with spaces).
using CommandHandler = void (*)(Engine& engine, char* argument);

struct CommandEntry {
  std::string_view name;
  std::string_view help;
  CommandHandler handler;
};

constexpr int kCommandCount = 57;
const std::array<CommandEntry, kCommandCount>& command_table();

// Runs a command word (without its "#"): a repetition count, or the first
// command in table order whose name begins with the word.
void dispatch_command(Engine& engine, char* word, char* argument);

}  // namespace zelbar
