/*
 * Passes the callbacks of a terminal and of a connection to the matching part of one Client: typed
 * bytes and discipline changes to the input line, server data to the engine, editing and GMCP
 * messages to their sessions. The links hold nothing but a reference to the Client, which must
 * therefore outlive them.
 */
#include "client/client_links.h"

#include "input/user_input.h"
#include "logs/logs.h"

namespace zelbar {

void ClientTerminalLink::send_typed(const unsigned char* bytes, std::size_t count) {
  link_client_.input().discipline_input(reinterpret_cast<const char*>(bytes), static_cast<int>(count));
}

void ClientTerminalLink::log_screen_text(const unsigned char* bytes, std::size_t count, bool line_end) {
  link_client_.logs().screen().log_screen_text(bytes, count, line_end);
}

bool ClientTerminalLink::screen_text_wanted() { return link_client_.logs().screen().screen_text_wanted(); }

void ClientTerminalLink::terminal_width_changed(int columns) { link_client_.engine().set_terminal_width(columns); }

void ClientTerminalLink::select_passthrough_discipline(bool passthrough) {
  UserInput& input = link_client_.input();
  if (passthrough)
    input.select_passthrough_discipline();
  else
    input.select_local_discipline();
}

// May be called several times for one block; flush_received then marks its end. Client::receive
// does both in a single call.
void ClientConnectionLink::engine_receive(const char* bytes, int count) {
  link_client_.engine().engine_receive(bytes, count);
}

void ClientConnectionLink::flush_received() { link_client_.engine().flush_received(true); }

void ClientConnectionLink::end_of_record() { link_client_.engine().end_of_record(); }

void ClientConnectionLink::screen_write(const char* bytes, int count) {
  link_client_.engine().screen_write(bytes, count);
}

void ClientConnectionLink::start_edit_session(const char* message, int count, bool is_view) {
  // count must not be negative, as the cast would turn it into an enormous length.
  link_client_.edit_sessions().queue_edit_session(
      std::string_view(message, static_cast<std::size_t>(count)), is_view);
}

void ClientConnectionLink::gmcp_received(std::string_view name, std::string_view body) {
  link_client_.gmcp().receive(name, body);
}

void ClientConnectionLink::mssp_received(const MsspTable& table) { link_client_.gmcp().set_mssp(table); }

void ClientConnectionLink::select_configured_discipline() {
  link_client_.input().select_configured_discipline();
}

// For this connection only: the stored session keeps its own setting until
// the player saves it.
void ClientConnectionLink::character_set_chosen(std::string_view name) {
  // The Client took its configuration by value, so this change does not reach the object its
  // creator passed in.
  link_client_.config().CharacterSet = std::string(name);
}

void ClientConnectionLink::select_discipline(LineDisciplineKind kind) {
  UserInput& input = link_client_.input();
  // Every kind other than Local selects passthrough.
  if (kind == LineDisciplineKind::Local)
    input.select_local_discipline();
  else
    input.select_passthrough_discipline();
}

}  // namespace zelbar

namespace zelbar {

void ClientConnectionLink::connection_message(std::string_view text) {
  // Goes straight to the screen instead of through engine_receive, which is the path for server
  // data.
  link_client_.engine().screen_write(text);
}

void ClientConnectionLink::protocol_warning(std::string_view text) {
  // The option is read at each warning, so switching it takes effect from the next one on.
  if (!link_client_.engine().option(kOptionDebug)) return;
  link_client_.engine().screen_write("#warning: ");
  link_client_.engine().screen_write(text);
  link_client_.engine().screen_write("\r\n");
}

}  // namespace zelbar
