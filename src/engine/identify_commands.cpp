// "#identify" and "#request": asking the server for its local editing
// protocol, and the actions run around local editing sessions.
#include <string>
#include <string_view>

#include "engine/commands.h"
#include "engine/control_state.h"
#include "engine/engine.h"

namespace zelbar {

void command_request(Engine& engine, char*) {
  engine.connection().send("~$#EI\n", 6);
  engine.screen_print("#local edit request done!\r\n");
}

void command_identify(Engine& engine, char* argument) {
  ControlState& control = engine.control();
  control.edit_start_action.clear();
  control.edit_end_action.clear();
  std::string_view text = argument;
  if (!text.empty()) {
    std::size_t space = text.find(' ');
    control.edit_start_action = text.substr(0, space).substr(0, ControlState::kActionMax);
    if (space != std::string_view::npos)
      control.edit_end_action = text.substr(space + 1).substr(0, ControlState::kActionMax);
  }
  command_request(engine, argument);
}

}  // namespace zelbar
