// The "#" commands of the input layer: completion words, the history and
// key bindings. The client binds them into the engine's command table.
#pragma once

namespace zelbar {

class UserInput;

void command_add(UserInput& input, std::string_view argument);
void command_bind(UserInput& input, std::string_view argument);
void command_history(UserInput& input, std::string_view argument);
void command_key(UserInput& input, std::string_view argument);
void command_keyedit(UserInput& input, std::string_view argument);
void command_put(UserInput& input, std::string_view argument);
void command_rebind(UserInput& input, std::string_view argument);
void command_rebindall(UserInput& input, std::string_view argument);
void command_rebindALL(UserInput& input, std::string_view argument);

}  // namespace zelbar
