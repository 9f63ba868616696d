// The engine-facing side of the key bindings: the defaults, "#reset" of the
// list, the capture of a key for "#bind" / "#rebind", and the binding line
// that listings print.
#pragma once

#include <string>
#include <string_view>

namespace zelbar {

class Engine;
class UserInput;
struct KeyBinding;

// Removes every binding and creates the default ones.
void load_default_bindings(UserInput& input);
void reset_key_bindings(UserInput& input);

// The keystroke that completes a "#bind" of a new name or a "#rebind".
void capture_key(UserInput& input, std::string_view keystroke);

// "#<verb> <name> <sequence>=<action>\r\n".
std::string binding_line(std::string_view verb, const KeyBinding& binding);
// The action as "#bind" takes it: editing-function name and argument, or the command.
std::string binding_action_text(const KeyBinding& binding);

}  // namespace zelbar
