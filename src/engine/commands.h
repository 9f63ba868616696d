// Handlers of the engine's own "#" commands, one per row of the command
// table; the layers above the engine declare theirs beside their code.
#pragma once

namespace zelbar {

class Engine;

void command_action(Engine& engine, char* argument);
void command_alias(Engine& engine, char* argument);
void command_at(Engine& engine, char* argument);
void command_beep(Engine& engine, char* argument);
void command_cpu(Engine& engine, char* argument);
void command_delim(Engine& engine, char* argument);
void command_do(Engine& engine, char* argument);
void command_emulate(Engine& engine, char* argument);
void command_exe(Engine& engine, char* argument);
void command_for(Engine& engine, char* argument);
void command_help(Engine& engine, char* argument);
void command_hilite(Engine& engine, char* argument);
void command_host(Engine& engine, char* argument);
void command_if(Engine& engine, char* argument);
void command_in(Engine& engine, char* argument);
void command_init(Engine& engine, char* argument);
void command_isprompt(Engine& engine, char* argument);
void command_mark(Engine& engine, char* argument);
void command_nice(Engine& engine, char* argument);
void command_option(Engine& engine, char* argument);
void command_print(Engine& engine, char* argument);
void command_prompt(Engine& engine, char* argument);
void command_qui(Engine& engine, char* argument);
void command_quit(Engine& engine, char* argument);
void command_quote(Engine& engine, char* argument);
void command_rawsend(Engine& engine, char* argument);
void command_reset(Engine& engine, char* argument);
void command_send(Engine& engine, char* argument);
void command_separator(Engine& engine, char* argument);
void command_setvar(Engine& engine, char* argument);
void command_stop(Engine& engine, char* argument);
void command_time(Engine& engine, char* argument);
void command_var(Engine& engine, char* argument);
void command_while(Engine& engine, char* argument);
void command_write(Engine& engine, char* argument);

}  // namespace zelbar
