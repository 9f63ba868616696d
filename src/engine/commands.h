// Handlers of the engine's own "#" commands, one per row of the command
// table; the layers above the engine declare theirs beside their code.
#pragma once

#include <string_view>

namespace zelbar {

// The handlers take the engine by reference, so a forward declaration is enough here.
class Engine;

// This signature has to match CommandHandler, because the command table stores the handlers'
// addresses.
void command_action(Engine& engine, std::string_view argument);
// "name" shows the alias, "name=" deletes it, "name=text" defines it, and an empty argument lists
// them all.
void command_alias(Engine& engine, std::string_view argument);
// A time not later than now means tomorrow: at 10:00:00, "(093000)" gives a delay of 84600
// seconds.
void command_at(Engine& engine, std::string_view argument);
void command_beep(Engine& engine, std::string_view argument);
void command_cpu(Engine& engine, std::string_view argument);
void command_delim(Engine& engine, std::string_view argument);
void command_do(Engine& engine, std::string_view argument);
void command_emulate(Engine& engine, std::string_view argument);
void command_exe(Engine& engine, std::string_view argument);
void command_for(Engine& engine, std::string_view argument);
void command_help(Engine& engine, std::string_view argument);
void command_hilite(Engine& engine, std::string_view argument);
void command_host(Engine& engine, std::string_view argument);
void command_if(Engine& engine, std::string_view argument);
// A zero delay deletes the label. An existing label given a new delay without a command keeps its
// old one; a new label needs a command.
void command_in(Engine& engine, std::string_view argument);
void command_init(Engine& engine, std::string_view argument);
void command_isprompt(Engine& engine, std::string_view argument);
void command_mark(Engine& engine, std::string_view argument);
void command_nice(Engine& engine, std::string_view argument);
void command_net(Engine& engine, std::string_view argument);
void command_option(Engine& engine, std::string_view argument);
void command_print(Engine& engine, std::string_view argument);
void command_prompt(Engine& engine, std::string_view argument);
void command_gmcpaction(Engine& engine, std::string_view argument);
// Its row precedes "quit", so "#q", "#qu" and "#qui" all run this and only the full word quits.
void command_qui(Engine& engine, std::string_view argument);
void command_quit(Engine& engine, std::string_view argument);
void command_quote(Engine& engine, std::string_view argument);
void command_rawsend(Engine& engine, std::string_view argument);
void command_reset(Engine& engine, std::string_view argument);
void command_send(Engine& engine, std::string_view argument);
void command_separator(Engine& engine, std::string_view argument);
void command_setvar(Engine& engine, std::string_view argument);
// Ignores its argument.
void command_stop(Engine& engine, std::string_view argument);
void command_time(Engine& engine, std::string_view argument);
void command_var(Engine& engine, std::string_view argument);
void command_while(Engine& engine, std::string_view argument);
void command_write(Engine& engine, std::string_view argument);

}  // namespace zelbar
