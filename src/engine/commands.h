// Handlers of the "#" commands, one per row of the command table.
#pragma once

#include <string_view>

#include "editsession/edit_sessions.h"

namespace zelbar {

class Engine;

void command_action(Engine& engine, std::string_view argument);
void command_add(Engine& engine, std::string_view argument);
void command_alias(Engine& engine, std::string_view argument);
void command_at(Engine& engine, std::string_view argument);
void command_beep(Engine& engine, std::string_view argument);
void command_bind(Engine& engine, std::string_view argument);
void command_capture(Engine& engine, std::string_view argument);
void command_cpu(Engine& engine, std::string_view argument);
void command_delim(Engine& engine, std::string_view argument);
void command_do(Engine& engine, std::string_view argument);
void command_emulate(Engine& engine, std::string_view argument);
void command_exe(Engine& engine, std::string_view argument);
void command_file(Engine& engine, std::string_view argument);
void command_for(Engine& engine, std::string_view argument);
void command_hilite(Engine& engine, std::string_view argument);
void command_history(Engine& engine, std::string_view argument);
void command_host(Engine& engine, std::string_view argument);
void command_identify(Engine& engine, std::string_view argument);
void command_if(Engine& engine, std::string_view argument);
void command_in(Engine& engine, std::string_view argument);
void command_init(Engine& engine, std::string_view argument);
void command_isprompt(Engine& engine, std::string_view argument);
void command_key(Engine& engine, std::string_view argument);
void command_keyedit(Engine& engine, std::string_view argument);
void command_load(Engine& engine, std::string_view argument);
void command_map(Engine& engine, std::string_view argument);
void command_mark(Engine& engine, std::string_view argument);
void command_movie(Engine& engine, std::string_view argument);
void command_nice(Engine& engine, std::string_view argument);
void command_option(Engine& engine, std::string_view argument);
void command_print(Engine& engine, std::string_view argument);
void command_prompt(Engine& engine, std::string_view argument);
void command_put(Engine& engine, std::string_view argument);
void command_qui(Engine& engine, std::string_view argument);
void command_quit(Engine& engine, std::string_view argument);
void command_quote(Engine& engine, std::string_view argument);
void command_rawsend(Engine& engine, std::string_view argument);
void command_rebind(Engine& engine, std::string_view argument);
void command_rebindall(Engine& engine, std::string_view argument);
void command_rebindALL(Engine& engine, std::string_view argument);
void command_record(Engine& engine, std::string_view argument);
void command_request(Engine& engine, std::string_view argument);
void command_reset(Engine& engine, std::string_view argument);
void command_retrace(Engine& engine, std::string_view argument);
void command_save(Engine& engine, std::string_view argument);
void command_send(Engine& engine, std::string_view argument);
void command_separator(Engine& engine, std::string_view argument);
void command_setvar(Engine& engine, std::string_view argument);
void command_stop(Engine& engine, std::string_view argument);
void command_time(Engine& engine, std::string_view argument);
void command_var(Engine& engine, std::string_view argument);
void command_while(Engine& engine, std::string_view argument);
void command_write(Engine& engine, std::string_view argument);

}  // namespace zelbar
