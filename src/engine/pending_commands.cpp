// Commands whose subsystems are not built yet. Each says so when used; the
// subsystem that builds a command moves its handler out of this file.
#include "engine/commands.h"
#include "engine/engine.h"

namespace zelbar {

namespace {
void not_available(Engine& engine) { engine.screen_print("#command not available yet\r\n"); }
}  // namespace

void command_file(Engine& engine, char*) { not_available(engine); }
void command_load(Engine& engine, char*) { not_available(engine); }
void command_save(Engine& engine, char*) { not_available(engine); }

}  // namespace zelbar
