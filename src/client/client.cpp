/*
 * Connects the engine to the input line, logs, edit sessions and GMCP session, in both directions.
 * Downwards, typed lines, server blocks and timer ticks enter through public methods that call the
 * engine in a fixed order. Upwards, the engine calls back through the EngineHooks overrides, and
 * the edit sessions through the EditHost ones, most of which forward to one free function on the
 * member concerned. Commands of the upper layers reach their handlers through closures bound once,
 * in the constructor.
 */
#include "client/client.h"

#include <cstdarg>
#include <optional>
#include <string>

#include "deffile/definitions_file.h"
#include "editsession/edit_commands.h"
#include "engine/delayed_labels.h"
#include "engine/parser.h"
#include "engine/server_text.h"
#include "input/history.h"
#include "input/input_commands.h"
#include "input/key_binding_commands.h"
#include "input/local_discipline.h"
#include "logs/log_commands.h"
#include "logs/speedwalk.h"
#include "settings/scrollback_limit.h"

namespace zelbar {

// The members are built in the order the header declares them: config_ before the engine that is
// given it, and the engine before the layers that take it. The hooks are set in the body, when all
// of these exist.
Client::Client(Platform& platform, SessionConfig config)
    : platform_(platform), config_(std::move(config)), engine_(platform_, config_) {
  engine_.set_input_hooks(&input_);
  engine_.set_hooks(this);
  bind_commands();
}

// This runs before the members are destroyed. The logs and input line go before the engine, so the
// engine must not keep hooks that lead to them.
Client::~Client() { engine_.set_hooks(nullptr); }

// The commands of the layers above the engine, each run on its own part.
void Client::bind_commands() {
  // The returned closure holds this and a plain function pointer by value, so it outlives
  // bind_commands. It also ties the bound commands to this object's address.
  auto on_input = [this](void (*handler)(UserInput&, std::string_view)) {
    return [this, handler](std::string_view argument) { handler(input_, argument); };
  };
  auto on_logs = [this](void (*handler)(Logs&, std::string_view)) {
    return [this, handler](std::string_view argument) { handler(logs_, argument); };
  };
  auto on_sessions = [this](void (*handler)(EditSessions&, std::string_view)) {
    return [this, handler](std::string_view argument) { handler(edit_sessions_, argument); };
  };
  auto on_definitions = [this](void (*handler)(Engine&, UserInput&, std::string_view)) {
    return [this, handler](std::string_view argument) { handler(engine_, input_, argument); };
  };
  engine_.bind_command("add", on_input(command_add));
  engine_.bind_command("bind", on_input(command_bind));
  engine_.bind_command("history", on_input(command_history));
  engine_.bind_command("key", on_input(command_key));
  engine_.bind_command("keyedit", on_input(command_keyedit));
  engine_.bind_command("put", on_input(command_put));
  engine_.bind_command("rebind", on_input(command_rebind));
  // This name and the next differ only in case, yet run different handlers.
  engine_.bind_command("rebindall", on_input(command_rebindall));
  engine_.bind_command("rebindALL", on_input(command_rebindALL));
  engine_.bind_command("capture", on_logs(command_capture));
  engine_.bind_command("map", on_logs(command_map));
  engine_.bind_command("movie", on_logs(command_movie));
  engine_.bind_command("record", on_logs(command_record));
  engine_.bind_command("retrace", on_logs(command_retrace));
  engine_.bind_command("cancel", on_sessions(command_cancel));
  engine_.bind_command("edit", on_sessions(command_edit));
  engine_.bind_command("identify", on_sessions(command_identify));
  engine_.bind_command("request", on_sessions(command_request));
  engine_.bind_command("gmcp", [this](std::string_view argument) { gmcp_.command_gmcp(argument); });
  engine_.bind_command("mssp", [this](std::string_view argument) { gmcp_.command_mssp(argument); });
  engine_.bind_command("file", on_definitions(command_file));
  engine_.bind_command("load", on_definitions(command_load));
  engine_.bind_command("save", on_definitions(command_save));
}

// The scrollback setting is settled before engine_start, so a notice about it comes ahead of the
// start-up's own output.
void Client::start(bool connected) {
  // A stored value too large for the terminal is said once and lowered,
  // never clamped unseen.
  if (std::optional<std::string> lowered = settle_scrollback_lines(config_))
    engine_.screen_print(("#" + *lowered + "\r\n").c_str());
  engine_.set_announce_to_server(connected);
  engine_.engine_start();
}

// run_typed_line takes a writable buffer, hence the copy; the line as typed goes along beside it.
// Neither the history nor the prompt is touched, unlike in submit_line.
void Client::type_line(std::string_view line) {
  std::string text = double_typed_backslashes(line, engine_.separator());
  run_typed_line(engine_, text.data(), line);
}

// A line from a source other than the keyboard (zelbar-cli's piped input)
// takes the whole Enter path, history and prompt included, without its echo.
void Client::submit_line(std::string_view line) {
  // An empty line is logged and sent as a bare newline. It returns early, so it adds no history
  // entry and shows no prompt.
  if (line.empty()) {
    zelbar::record_typed_line(logs_, "");
    engine_.connection().send("\n", 1);
    return;
  }
  std::string text = double_typed_backslashes(line, engine_.separator());
  // Copied before the run, because run_typed_line gets a writable pointer into text and the
  // history needs the line as it was.
  std::string for_history = text;
  engine_.set_prompt_status(1);
  run_typed_line(engine_, text.data(), line);
  history_enter(input_, for_history);
  show_prompt(engine_);
}

void Client::tick() {
  fire_due_labels(engine_);
  engine_.programs().check_time_limits();
  engine_.receive_tick();
  edit_sessions_.tick();
}

// The count is narrowed to 32 bits, so a block must stay below 2 GiB.
void Client::receive(std::string_view bytes) {
  engine_.engine_receive(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  engine_.flush_received(true);
}

// --- Where the layers above join the engine's work -------------------------------------

void Client::load_default_bindings() { zelbar::load_default_bindings(input_); }

// Zero still counts as success; only a negative result means the load failed.
bool Client::load_definitions() { return zelbar::load_definitions(engine_, input_, true) >= 0; }

// The zelbar:: is needed here and in its neighbours: inside the class the bare name finds the
// member first, whose parameters do not fit.
void Client::finish_logs() { zelbar::finish_logs(logs_); }

void Client::save_definitions() { zelbar::save_definitions(engine_, input_); }

bool Client::try_speedwalk(std::string_view word, bool silent) {
  // A string_view need not end in a zero byte, but the callee takes a C string, so the word is
  // copied.
  std::string text(word);
  return zelbar::try_speedwalk(logs_, text.c_str(), silent, false);
}

void Client::record_typed_line(const char* text) { zelbar::record_typed_line(logs_, text); }

std::int32_t Client::delay_buffer_size() { return zelbar::delay_buffer_size(logs_); }

void Client::set_delay_buffer_size(std::int32_t size) { set_buffer_size(logs_, size); }

std::string Client::map_text() { return zelbar::map_text(logs_); }

void Client::set_input_highlighting(std::string on, std::string off) {
  input_.set_input_highlighting(std::move(on), std::move(off));
}

// --- What remote editing asks of the client ---------------------------------------------

void Client::print_message(const char* format, ...) {
  // The arguments travel on as a va_list, since a variadic function cannot pass its own "..." to
  // another.
  va_list args;
  va_start(args, format);
  engine_.vprint_message(format, args);
  va_end(args);
}

// The input line is hidden first, so the text does not land in the middle of what the user is
// typing. Without the compact option a line break comes before the text.
void Client::show_between_server_lines(std::string_view text) {
  engine_.hide_input_line();
  if (!engine_.option(kOptionCompact)) {
    engine_.screen_print("\r\n");
    engine_.set_prompt_status(1);
  }
  engine_.write_message(text);
}

void Client::send_to_server(std::string_view bytes) {
  engine_.connection().send(bytes.data(), static_cast<int>(bytes.size()));
}

// The error is cleared beforehand, so one left from earlier work does not carry into this action,
// and the history depth is put back to 0 afterwards. The action is copied because run_instruction
// takes a writable buffer.
void Client::run_action(const std::string& action) {
  engine_.set_error(0);
  std::string text = action;
  run_instruction(engine_, text.data(), false, false, true);
  engine_.set_history_depth(0);
}

}  // namespace zelbar
