// "#identify" and "#request": asking the server for its local editing
// protocol, and the actions run around local editing sessions.
#include <string>
#include <string_view>

#include "editsession/edit_sessions.h"
#include "engine/commands.h"
#include "engine/engine.h"

namespace zelbar {

void command_request(Engine& engine, std::string_view) {
  engine.connection().send("~$#EI\n", 6);
  engine.screen_print("#local edit request done!\r\n");
}

// "startact endact": the first space divides them; each is cut to its limit.
void command_identify(Engine& engine, std::string_view argument) {
  std::string_view text = argument;
  std::size_t space = text.find(' ');
  std::string start(text.substr(0, space));
  std::string end(space == std::string_view::npos ? std::string_view() : text.substr(space + 1));
  engine.edit_sessions().set_actions(std::move(start), std::move(end));
  command_request(engine, argument);
}

}  // namespace zelbar
