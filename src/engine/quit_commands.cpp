// "#quit" ends the run; "#qui" and shorter abbreviations only say how to quit.
#include "engine/commands.h"
#include "engine/engine.h"

namespace zelbar {

void command_quit(Engine& engine, std::string_view argument) {
  // The argument must be empty to the first byte: "#quit now" is refused.
  if (!argument.empty()) {
    engine.screen_print("#quit: spurious argument?\r\n");
    return;
  }
  engine.engine_shutdown();
}

void command_qui(Engine& engine, std::string_view) {
  engine.screen_print("#you have to write '#quit' - no less, to quit!\r\n");
}

}  // namespace zelbar
