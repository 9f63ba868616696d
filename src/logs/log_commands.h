// The "#" commands of the logs and the automap. The client binds them into
// the engine's command table.
#pragma once

namespace zelbar {

class Logs;

void command_capture(Logs& logs, char* argument);
void command_map(Logs& logs, char* argument);
void command_movie(Logs& logs, char* argument);
void command_record(Logs& logs, char* argument);
void command_retrace(Logs& logs, char* argument);

}  // namespace zelbar
