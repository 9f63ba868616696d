// The logs-and-automap subsystem as the engine holds it: the screen-text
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
  explicit Logs(Engine& engine) : screen_(engine) {}
  ScreenLogs& screen() { return screen_; }
  Automap& automap() { return automap_; }

 private:
  ScreenLogs screen_;
  Automap automap_;
};

// Shutdown: the ring emptied into the files, then capture, record and movie closed.
void finish_logs(Engine& engine);
// The steps walked, oldest first: the evaluator's "map".
std::string map_text(Engine& engine);

// "#setvar buffer".
std::int32_t delay_buffer_size(Engine& engine);
void set_buffer_size(Engine& engine, std::int32_t size);

// A typed line as it reaches run_typed_line, to the record log. Unless it
// begins with "#", the Enter path doubled its backslashes from the second
// character on, except one before the separator; the record gets the line
// back exactly as the user typed it.
void record_typed_line(Engine& engine, const char* text);
std::string typed_line_as_typed(std::string_view text, char separator);

}  // namespace zelbar
