// The state the setting commands keep: the verbatim flag of "#quote" and the
// start values that "#cpu" measures from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelbar {

class Engine;
class Platform;

struct ControlState {
  // Typed lines that do not begin with "#" go to the server as typed.
  bool verbatim = false;
  double start_cpu_seconds = 0;
  std::int64_t start_wall_seconds = 0;

  void mark_engine_start(Platform& platform);
};

// With verbatim on, a typed line that does not begin with "#" is sent to the
// server exactly as the user typed it. True when the line was sent.
bool send_verbatim_typed_line(Engine& engine, std::string_view as_typed);

}  // namespace zelbar
