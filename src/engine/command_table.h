// The table of "#" commands and the dispatch of a command word.
#pragma once

#include <array>
#include <string_view>

namespace zelbar {

class Engine;

// A command receives the text that follows its word (it may begin with
// spaces) and only reads it. The argument ends where the instruction's own
// copy ends, so a terminator follows it: a command may hand argument.data()
// to the evaluator and the other readers of C strings. A command that edits
// its text (to unescape it, say) edits a copy of its own.
using CommandHandler = void (*)(Engine& engine, std::string_view argument);

struct CommandEntry {
  std::string_view name;
  std::string_view help;
  CommandHandler handler;
};

constexpr int kCommandCount = 57;
const std::array<CommandEntry, kCommandCount>& command_table();

// Runs a command word (without its "#"): a repetition count, or the first
// command in table order whose name begins with the word.
void dispatch_command(Engine& engine, std::string_view word, std::string_view argument);

}  // namespace zelbar
