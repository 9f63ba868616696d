// The "#" commands of remote editing: listing and cancelling sessions, and
// asking the server for its editing protocol. The client binds them into the
// engine's command table.
#pragma once

namespace zelbar {

class EditSessions;

void command_cancel(EditSessions& sessions, std::string_view argument);
void command_edit(EditSessions& sessions, std::string_view argument);
void command_identify(EditSessions& sessions, std::string_view argument);
void command_request(EditSessions& sessions, std::string_view argument);

}  // namespace zelbar
