// The "#" commands of the input layer: completion words, the history and
// key bindings. The client binds them into the engine's command table.
#pragma once

namespace zelbar {

class UserInput;

void command_add(UserInput& input, char* argument);
void command_bind(UserInput& input, char* argument);
void command_history(UserInput& input, char* argument);
void command_key(UserInput& input, char* argument);
void command_keyedit(UserInput& input, char* argument);
void command_put(UserInput& input, char* argument);
void command_rebind(UserInput& input, char* argument);
void command_rebindall(UserInput& input, char* argument);
void command_rebindALL(UserInput& input, char* argument);

}  // namespace zelbar
