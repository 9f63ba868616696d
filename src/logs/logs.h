// The logs-and-automap subsystem as the client holds it: the screen-text
// logs with their delay ring, and the automap.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "logs/automap.h"
#include "logs/screen_logs.h"

namespace zelbar {

class Engine;

class Logs {
 public:
  explicit Logs(Engine& engine) : engine_(engine), screen_(engine) {}
  Engine& engine() { return engine_; }
  ScreenLogs& screen() { return screen_; }
  Automap& automap() { return automap_; }
  // The server reports the player's moves (GMCP rooms and movement): the
  // automap takes its steps from those reports, not from typed walks.
  bool steps_from_server() const { return steps_from_server_; }
  void set_steps_from_server() { steps_from_server_ = true; }

 private:
  Engine& engine_;
  ScreenLogs screen_;
  Automap automap_;
  bool steps_from_server_ = false;
};

// Shutdown: the ring emptied into the files, then capture, record and movie closed.
void finish_logs(Logs& logs);
// The steps walked, oldest first: the evaluator's "map".
std::string map_text(Logs& logs);

// "#setvar buffer".
std::int32_t delay_buffer_size(Logs& logs);
void set_buffer_size(Logs& logs, std::int32_t size);

// A typed line as it reaches run_typed_line, to the record log. Unless it
// begins with "#", the Enter path doubled its backslashes from the second
// character on, except one before the separator; the record gets the line
// back exactly as the user typed it.
void record_typed_line(Logs& logs, const char* text);
std::string typed_line_as_typed(std::string_view text, char separator);

}  // namespace zelbar
