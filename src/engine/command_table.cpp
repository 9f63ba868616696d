/*
 * Turns the word after "#" into an action. A word starting with a non-zero count runs its argument
 * that many times through the parser; any other word is matched as a prefix against a constant
 * table, from the top. A matching row runs either the engine's own handler or, when it holds the
 * kBoundAbove marker, the handler the engine keeps under the same row number. Row positions
 * therefore carry meaning twice: they settle abbreviations and they index the bound handlers.
 */
#include "engine/command_table.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <string>

#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/parser.h"

namespace zelbar {

namespace {

// The order matters: abbreviations select the first row whose name they begin.
// The row "17" only documents the repetition form; the empty name stands for
// "#(expr)", which the parser runs itself. kBoundAbove rows are commands of
// the layers above the engine (logs, input, edit sessions, definitions file):
// the client binds their handlers when it assembles itself.
constexpr std::array<CommandEntry, kCommandCount> kCommands = {{
    {"17", "command\t\t\trepeat `command' 17 times", nullptr},
    {"action", "[[<|=|>|%][+|-]name] [{pattern|(expression)} [=[command]]]\r\n\t\t\t\tdelete/list/define actions", command_action},
    {"add", "{string|(expr)}\t\tadd the string to word completion list", kBoundAbove},
    {"alias", "[name[=[text]]]\t\tdelete/list/define aliases", command_alias},
    {"at", "[name [(time-string) [command]]\tset time of delayed label", command_at},
    {"beep", "\t\t\t\tmake your terminal beep (like #print (*7))", command_beep},
    {"bind", "[edit|name [seq][=[command]]]\tdelete/list/define key bindings", kBoundAbove},
    {"cancel", "[number]\t\tcancel editing session", kBoundAbove},
    {"capture", "[filename]\t\tbegin/end of capture to file", kBoundAbove},
    {"cpu", "\t\t\t\tshow CPU time used by wendle", command_cpu},
    {"delim", "[normal|program|{custom [chars]}]\r\n\t\t\t\tset word completion delimeters", command_delim},
    {"do", "(expr) command\t\trepeat `command' (expr) times", command_do},
    {"edit", "\t\t\t\tlist editing sessions", kBoundAbove},
    {"emulate", "[<|!]{text|(expr)}\tprocess result as if received from host", command_emulate},
    {"exe", "[<|!]{text|(string-expr)}\texecute result as if typed from keyboard", command_exe},
    {"file", "[=[filename]]\t\tset/show wendle definition file", kBoundAbove},
    {"for", "([init];check;[loop]) command\twhile `check' is true exec `command'", command_for},
    // No command began with "g" before "gmcp": no abbreviation changes meaning.
    {"gmcp", "[Package.Message [json]]\tlist GMCP messages received/send one", kBoundAbove},
    {"gmcpaction", "[[<|=|>][+|-]label] [Package.Message [=[command]]]\r\n\t\t\t\tdelete/list/define actions on GMCP messages", command_gmcpaction},
    {"hilite", "[attr]\t\t\thighlight your input line", command_hilite},
    // After "hilite", so that "#h" still runs "#hilite".
    {"help", "[command|topics|topic]\tshow help on commands and topics", command_help},
    {"history", "[{number|(expr)}]\tlist/execute commands in history", kBoundAbove},
    {"host", "[hostname port]]\tset/show address of default host", command_host},
    {"identify", "[startact [endact]]\tsend MUME client identification", kBoundAbove},
    {"if", "(expr) instr1 [; #else instr2]\tif `expr' is true execute `instr1'\r\n\t\t\t\totherwise execute `instr2'", command_if},
    {"in", "[label [(delay) [command]]]\tdelete/list/define delayed labels", command_in},
    {"init", "[=[command]]\t\tdefine command to execute on connect to host", command_init},
    {"isprompt", "\t\t\trecognize a prompt as such", command_isprompt},
    {"key", "name\t\t\texecute the `name' key binding", kBoundAbove},
    {"keyedit", "editing-name\t\trun a line-editing function", kBoundAbove},
    {"load", "[filename]\t\tload wendle settings from file", kBoundAbove},
    {"map", "[-[number]|walksequence]\tshow/clear/edit (auto)map", kBoundAbove},
    {"mark", "[string[=[attr]]]\t\tdelete/list/define markers", command_mark},
    {"movie", "[filename]\t\tbegin/end of movie record to file", kBoundAbove},
    // After every other "m" row: "#m", "#ma", "#mo" keep their meaning.
    {"mssp", "\t\t\t\tlist the server's MSSP variables", kBoundAbove},
    {"nice", "[{number|(expr)}[command]]\tset/show priority of new actions/marks", command_nice},
    // After "nice", so that "#n" still runs "#nice".
    {"net", "\t\t\t\tshow TLS and compression of the connection", command_net},
    {"option", "[[+|-|=]name]\t\tturn various options", command_option},
    {"", "(expr)\t\t\tevaluate expression, trashing result", nullptr},
    {"print", "[<|!][text|(expr)]\tprint text/result on screen, appending a \\r\\n\r\n\t\t\t\tif no argument, prints value of variable $0", command_print},
    {"prompt", "[[<|=|>|%][+|-]name] [{pattern|(expression)} [=[prompt-command]]]\r\n\t\t\t\tdelete/list/define actions on prompts", command_prompt},
    {"put", "{text|(expr)}\t\tput text/result of expression in history", kBoundAbove},
    {"qui", "\t\t\t\tdo nothing", command_qui},
    {"quit", "\t\t\t\tquit wendle", command_quit},
    {"quote", "[on|off]\t\t\ttoggle verbatim-flag on/off", command_quote},
    {"rawsend", "{string|(expr)}\t\tsend raw data to the MUD", command_rawsend},
    {"rebind", "name [seq]\t\tchange sequence of a key binding", kBoundAbove},
    {"rebindall", "\t\t\trebind all key bindings", kBoundAbove},
    {"rebindALL", "\t\t\trebind ALL key bindings, even trivial ones", kBoundAbove},
    {"record", "[filename]\t\tbegin/end of record to file", kBoundAbove},
    {"request", "[editor][prompt][all]\tsend various identification strings", kBoundAbove},
    {"reset", "<list-name>\t\tclear the whole defined list and reload default", command_reset},
    {"retrace", "[number]\t\tretrace the last number steps", kBoundAbove},
    {"save", "[filename]\t\tsave wendle settings to file", kBoundAbove},
    {"send", "[<|!]{text|(expr)}\teval expression, sending result to the MUD", command_send},
    {"separator", "set the one character command separator (semi-colon,pipe)", command_separator},
    {"setvar", "name[=text|(expr)]\tset/show internal limits and variables", command_setvar},
    {"stop", "\t\t\t\tremove all delayed commands from active list", command_stop},
    {"time", "\t\t\t\tprint current time and date", command_time},
    {"var", "variable [= [<|!]{string|(expr)} ]\twrite result into the variable", command_var},
    {"while", "(expr) instr\t\twhile `expr' is true execute `instr'", command_while},
    {"write", "[>|!](expr;name)\t\twrite result of expr to `name' file", command_write},
}};

// The cast is needed because isdigit is undefined for negative values, which a plain char above
// 127 can be.
bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Reads the leading digits as the count and runs the argument that often: word "3" with argument
// "north" runs it three times. Characters after the digits do not affect the count.
void run_repeated(Engine& engine, std::string_view word, std::string_view argument) {
  long long count = 0;
  for (std::size_t i = 0; i < word.size() && is_digit(word[i]); ++i) {
    count = count * 10 + (word[i] - '0');
    // Testing after each digit keeps the sum far inside 64 bits. With a 32-bit int, 2147483647 is
    // accepted and 2147483648 is refused before anything has run.
    if (count > INT_MAX) {
      engine.screen_print("#bogus repeat count\r\n");
      return;
    }
  }
  // The error is tested before each pass, so one that is already set prevents even the first, and
  // one raised by a pass ends the loop.
  for (long long i = 0; i < count && engine.error() == 0; ++i)
    run_instruction(engine, argument, true, false, true);
}

// Looks only at the leading digits: "007" is true at the 7, while "0" and "000" are false. The
// dispatch then treats such a zero count as a name, which no row matches, so it is reported as
// unknown.
bool leading_count_is_nonzero(std::string_view word) {
  for (std::size_t i = 0; i < word.size() && is_digit(word[i]); ++i)
    if (word[i] != '0') return true;
  return false;
}

}  // namespace

// Only the address matters: the dispatch compares a row's handler with it. A null handler could
// not serve as the marker, because it already means a row that cannot be run.
void bound_above_marker(Engine&, std::string_view) {}

// The table is constant and lives as long as the program, so callers may keep the reference and
// the row numbers.
const std::array<CommandEntry, kCommandCount>& command_table() { return kCommands; }

// Unlike the dispatch, this accepts no abbreviation: "hil" finds no row here although it would run
// "hilite". Compare the result with the table size before using it as an index.
std::size_t command_row(std::string_view name) {
  for (std::size_t row = 0; row < kCommands.size(); ++row)
    if (kCommands[row].name == name) return row;
  return kCommands.size();
}

void dispatch_command(Engine& engine, std::string_view word, std::string_view argument) {
  // The empty test must come first, since front() needs at least one character.
  if (!word.empty() && is_digit(word.front()) && leading_count_is_nonzero(word)) {
    run_repeated(engine, word, argument);
    return;
  }
  // The first runnable match wins: "h" runs "hilite", "he" runs "help" and "his" runs "history". A
  // new row placed above others can take over their abbreviations.
  for (std::size_t row = 0; row < kCommands.size(); ++row) {
    const CommandEntry& entry = kCommands[row];
    // A pointer avoids copying the std::function on each row, and null marks a row that the engine
    // handles itself.
    const BoundCommand* bound = entry.handler == kBoundAbove ? &engine.bound_command(row) : nullptr;
    // Rows without a handler are passed over and the search goes on. If "map" is not bound, "ma"
    // reaches "mark". The test also keeps an empty std::function from being called, which would
    // throw.
    if ((bound ? static_cast<bool>(*bound) : entry.handler != nullptr) && entry.name.starts_with(word)) {
      if (bound)
        (*bound)(argument);
      else
        entry.handler(engine, argument);
      return;
    }
  }
  // The word is a view that need not end in a zero, so it is copied to a string for "%s".
  engine.print_message("#unknown wendle command `%s'\r\n", std::string(word).c_str());
}

}  // namespace zelbar
