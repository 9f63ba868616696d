// The "#" commands of remote editing: listing and cancelling sessions, and
// asking the server for its editing protocol. The client binds them into the
// engine's command table.
#pragma once

namespace zelbar {

class EditSessions;

void command_cancel(EditSessions& sessions, char* argument);
void command_edit(EditSessions& sessions, char* argument);
void command_identify(EditSessions& sessions, char* argument);
void command_request(EditSessions& sessions, char* argument);

}  // namespace zelbar
