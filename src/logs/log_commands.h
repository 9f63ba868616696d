// The "#" commands of the logs and the automap. The client binds them into
// the engine's command table.
#pragma once

namespace zelbar {

class Logs;

void command_capture(Logs& logs, std::string_view argument);
void command_map(Logs& logs, std::string_view argument);
void command_movie(Logs& logs, std::string_view argument);
void command_record(Logs& logs, std::string_view argument);
void command_retrace(Logs& logs, std::string_view argument);

}  // namespace zelbar
