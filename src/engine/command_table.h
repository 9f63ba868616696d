// The table of "#" commands and the dispatch of a command word.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace zelbar {

class Engine;

// A command receives the text that follows its word (it may begin with
// spaces) and only reads it. The argument ends where the instruction's own
// copy ends, so a terminator follows it: a command may hand argument.data()
// to the evaluator and the other readers of C strings. A command that edits
// its text (to unescape it, say) edits a copy of its own.
using CommandHandler = void (*)(Engine& engine, std::string_view argument);

// A handler of the layers above the engine, bound by the client.
using BoundCommand = std::function<void(std::string_view argument)>;

// The handler of a row whose command a layer above the engine runs. It is
// never called: the dispatch runs the bound handler instead.
void bound_above_marker(Engine& engine, std::string_view argument);
inline constexpr CommandHandler kBoundAbove = &bound_above_marker;

struct CommandEntry {
  std::string_view name;
  std::string_view help;
  CommandHandler handler;
};

constexpr int kCommandCount = 62;
const std::array<CommandEntry, kCommandCount>& command_table();
// The row of the command with exactly this name; kCommandCount when none.
std::size_t command_row(std::string_view name);

// Runs a command word (without its "#"): a repetition count, or the first
// command in table order whose name begins with the word.
void dispatch_command(Engine& engine, std::string_view word, std::string_view argument);

}  // namespace zelbar
