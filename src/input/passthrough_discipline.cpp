#include "engine/engine.h"
#include "input/input_line.h"
#include "input/line_discipline.h"

namespace zelbar {

// A line typed before the switch goes out first, as it is, and leaves the screen.
void PassthroughDiscipline::discipline_input(const char* bytes, int count) {
  if (line_.length() > 0) {
    engine_.connection().send(line_.text().data(), line_.length());
    if (!line_.hidden()) {
      line_.cursor_to_end();
      line_.erase_from(0);
    }
    line_.clear();
  }
  if (count > 0) engine_.connection().send(bytes, count);
}

}  // namespace zelbar
