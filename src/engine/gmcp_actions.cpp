/*
 * Finds the triggers that match one server message and executes their commands. run_gmcp_actions
 * copies the commands of the matching active triggers, then passes them one at a time to run_one,
 * which gives each a parameter frame of its own. Body and name travel as one joined string, and
 * offsets into it tell $0 from $1. The error is cleared before each command, so one failing
 * trigger does not hold back the next.
 */
#include "engine/gmcp_actions.h"

#include <cctype>
#include <string>
#include <vector>

#include "defs/actions.h"
#include "defs/engine_error.h"
#include "engine/engine.h"
#include "engine/parser.h"
#include "engine/substitution.h"

namespace zelbar {

namespace {

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool names_message(const ActionNode& node, std::string_view name) {
  if (node.kind == kActionRegex) {
    MatchOffsets offsets;
    std::string text(name);
    return node.compiled.matches(text.c_str(), static_cast<std::int32_t>(text.size()), offsets);
  }
  std::string_view pattern = node.pattern;
  if (same_letters(pattern, name)) return true;
  // A package name has to end at a dot: "Char" takes "Char.Vitals" but not "Charm.List", where
  // name[4] is 'm'.
  return pattern.size() < name.size() && name[pattern.size()] == '.' &&
         same_letters(pattern, name.substr(0, pattern.size()));
}

// One trigger's command at a parameter level of its own: $0 body, $1 name.
void run_one(Engine& engine, const std::string& text, int body_length, std::string command) {
  push_param_frame(engine);
  if (engine.error() != kErrorNone) return;
  int starts[kMatchSlots], ends[kMatchSlots];
  for (int n = 0; n < kMatchSlots; ++n) starts[n] = ends[n] = 0;
  // With body "{}" and name "Char.Vitals" the text is "{}Char.Vitals": $0 spans 0 to 2 and $1
  // spans 2 to 13.
  ends[0] = body_length;
  starts[1] = body_length;
  ends[1] = static_cast<int>(text.size());
  set_params_from_match(engine, text.c_str(), starts, ends);
  if (engine.error() == kErrorNone) {
    run_instruction(engine, command.data(), false, true, true);
    engine.set_history_depth(0);
  }
  // An ordinary error still pops the frame pushed above; only the two stack errors leave it alone.
  int error = engine.error();
  if (error != kErrorStackOverflow && error != kErrorStackUnderflow) pop_param_frame(engine);
}

}  // namespace

void run_gmcp_actions(Engine& engine, std::string_view name, std::string_view body) {
  // A command may change the list: the commands to run are chosen first.
  std::vector<std::string> commands;
  for (ActionNode* node = engine.actions().gmcp_actions().first(); node; node = node->next.get())
    if (node->active && names_message(*node, name)) commands.push_back(node->command);
  if (commands.empty()) return;
  std::string text = std::string(body) + std::string(name);
  for (std::string& command : commands) {
    engine.set_error(kErrorNone);
    run_one(engine, text, static_cast<int>(body.size()), std::move(command));
  }
}

}  // namespace zelbar
