// The named editing functions that key bindings and "#keyedit" call, and
// the function that runs a bound command.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zelbar {

class Engine;
class UserInput;

// Numbered from 1 in this order; the numbers are how bindings refer to them,
// so the order matters.
inline constexpr std::array<std::string_view, 7> kEditingFunctionNames = {
    "&enter-line", "&complete-word", "&complete-line", "&prev-line",
    "&next-line",  "&to-history",    "&clear-line",
};
enum EditingFunction : int {
  kEnterLine = 1,
  kCompleteWord,
  kCompleteLine,
  kPrevLine,
  kNextLine,
  kToHistory,
  kClearLine,
};

struct ParsedEditingFunction {
  int function = 0;  // 0: the first word names no editing function
  std::optional<std::string> argument;
};

// The first word must equal a function's name; what follows the space after
// it is the argument (none when empty).
ParsedEditingFunction parse_editing_function(std::string_view text);
// The table name of a function number ("" for run_bound_command).
std::string_view editing_function_name(int function);

// Runs a binding's function: kRunBoundCommand (0) with the command, or an
// editing function with its argument.
void call_binding_function(UserInput& input, int function, const std::optional<std::string>& text);

void run_bound_command(UserInput& input, std::string_view command);
void enter_line(UserInput& input);
void prev_line(UserInput& input);
void next_line(UserInput& input);
void to_history(UserInput& input, const std::optional<std::string>& argument);
void clear_line(UserInput& input);

}  // namespace zelbar
