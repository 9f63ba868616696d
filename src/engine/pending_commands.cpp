// Commands whose subsystems are not built yet. Each says so when used; the
// subsystem that builds a command moves its handler out of this file.
#include "engine/commands.h"
#include "engine/engine.h"

namespace zelbar {

namespace {
void not_available(Engine& engine) { engine.screen_print("#command not available yet\r\n"); }
}  // namespace

void command_at(Engine& engine, char*) { not_available(engine); }
void command_beep(Engine& engine, char*) { not_available(engine); }
void command_cpu(Engine& engine, char*) { not_available(engine); }
void command_delim(Engine& engine, char*) { not_available(engine); }
void command_do(Engine& engine, char*) { not_available(engine); }
void command_emulate(Engine& engine, char*) { not_available(engine); }
void command_exe(Engine& engine, char*) { not_available(engine); }
void command_file(Engine& engine, char*) { not_available(engine); }
void command_for(Engine& engine, char*) { not_available(engine); }
void command_hilite(Engine& engine, char*) { not_available(engine); }
void command_history(Engine& engine, char*) { not_available(engine); }
void command_host(Engine& engine, char*) { not_available(engine); }
void command_identify(Engine& engine, char*) { not_available(engine); }
void command_if(Engine& engine, char*) { not_available(engine); }
void command_in(Engine& engine, char*) { not_available(engine); }
void command_init(Engine& engine, char*) { not_available(engine); }
void command_load(Engine& engine, char*) { not_available(engine); }
void command_nice(Engine& engine, char*) { not_available(engine); }
void command_print(Engine& engine, char*) { not_available(engine); }
void command_quote(Engine& engine, char*) { not_available(engine); }
void command_rawsend(Engine& engine, char*) { not_available(engine); }
void command_request(Engine& engine, char*) { not_available(engine); }
void command_reset(Engine& engine, char*) { not_available(engine); }
void command_save(Engine& engine, char*) { not_available(engine); }
void command_send(Engine& engine, char*) { not_available(engine); }
void command_separator(Engine& engine, char*) { not_available(engine); }
void command_stop(Engine& engine, char*) { not_available(engine); }
void command_time(Engine& engine, char*) { not_available(engine); }
void command_while(Engine& engine, char*) { not_available(engine); }
void command_write(Engine& engine, char*) { not_available(engine); }

}  // namespace zelbar
