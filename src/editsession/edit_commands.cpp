// "#edit" and "#cancel"; "#identify" and "#request": asking the server for
// its local editing protocol, and the actions run around editing sessions.
#include <string>
#include <string_view>

#include "editsession/edit_sessions.h"
#include "editsession/edit_commands.h"

namespace zelbar {

void command_edit(EditSessions& sessions, char*) { sessions.list_sessions(); }
void command_cancel(EditSessions& sessions, char* argument) { sessions.cancel(argument); }

void command_request(EditSessions& sessions, char*) {
  sessions.host().send_to_server("~$#EI\n");
  sessions.host().screen_print("#local edit request done!\r\n");
}

// "startact endact": the first space divides them; each is cut to its limit.
void command_identify(EditSessions& sessions, char* argument) {
  std::string_view text = argument;
  std::size_t space = text.find(' ');
  std::string start(text.substr(0, space));
  std::string end(space == std::string_view::npos ? std::string_view() : text.substr(space + 1));
  sessions.set_actions(std::move(start), std::move(end));
  command_request(sessions, argument);
}

}  // namespace zelbar
