// Handlers of the "#" commands, one per row of the command table.
#pragma once

#include "editsession/edit_sessions.h"

namespace zelbar {

class Engine;

void command_action(Engine& engine, char* argument);
void command_add(Engine& engine, char* argument);
void command_alias(Engine& engine, char* argument);
void command_at(Engine& engine, char* argument);
void command_beep(Engine& engine, char* argument);
void command_bind(Engine& engine, char* argument);
void command_capture(Engine& engine, char* argument);
void command_cpu(Engine& engine, char* argument);
void command_delim(Engine& engine, char* argument);
void command_do(Engine& engine, char* argument);
void command_emulate(Engine& engine, char* argument);
void command_exe(Engine& engine, char* argument);
void command_file(Engine& engine, char* argument);
void command_for(Engine& engine, char* argument);
void command_hilite(Engine& engine, char* argument);
void command_history(Engine& engine, char* argument);
void command_host(Engine& engine, char* argument);
void command_identify(Engine& engine, char* argument);
void command_if(Engine& engine, char* argument);
void command_in(Engine& engine, char* argument);
void command_init(Engine& engine, char* argument);
void command_isprompt(Engine& engine, char* argument);
void command_key(Engine& engine, char* argument);
void command_keyedit(Engine& engine, char* argument);
void command_load(Engine& engine, char* argument);
void command_map(Engine& engine, char* argument);
void command_mark(Engine& engine, char* argument);
void command_movie(Engine& engine, char* argument);
void command_nice(Engine& engine, char* argument);
void command_option(Engine& engine, char* argument);
void command_print(Engine& engine, char* argument);
void command_prompt(Engine& engine, char* argument);
void command_put(Engine& engine, char* argument);
void command_qui(Engine& engine, char* argument);
void command_quit(Engine& engine, char* argument);
void command_quote(Engine& engine, char* argument);
void command_rawsend(Engine& engine, char* argument);
void command_rebind(Engine& engine, char* argument);
void command_rebindall(Engine& engine, char* argument);
void command_rebindALL(Engine& engine, char* argument);
void command_record(Engine& engine, char* argument);
void command_request(Engine& engine, char* argument);
void command_reset(Engine& engine, char* argument);
void command_retrace(Engine& engine, char* argument);
void command_save(Engine& engine, char* argument);
void command_send(Engine& engine, char* argument);
void command_separator(Engine& engine, char* argument);
void command_setvar(Engine& engine, char* argument);
void command_stop(Engine& engine, char* argument);
void command_time(Engine& engine, char* argument);
void command_var(Engine& engine, char* argument);
void command_while(Engine& engine, char* argument);
void command_write(Engine& engine, char* argument);

}  // namespace zelbar
