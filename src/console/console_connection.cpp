#include "console/console_connection.h"

#include "input/user_input.h"
#include "net/backend_table.h"

namespace zelbar {

ConsoleConnection::ConsoleConnection(Client& client, TerminalSize size)
    : client_(client), size_(size), sockets_(client.platform(), *this) {}

// The client outlives the back-end: it must not keep sending to it.
ConsoleConnection::~ConsoleConnection() { client_.set_connection(nullptr); }

std::optional<std::string> ConsoleConnection::open() {
  const SessionConfig& config = client_.config();
  backend_ = make_connection_backend(config.Protocol, sockets_, config, *this);
  if (!backend_) return std::string(kUnsupportedProtocolText);
  std::string canonical_host;
  auto error = backend_->init(config.HostName, config.PortNumber, canonical_host);
  if (error) return "Unable to open connection:\n" + *error;
  client_.set_connection(backend_.get());
  return std::nullopt;
}

void ConsoleConnection::engine_receive(const char* bytes, int count) {
  client_.engine().engine_receive(bytes, count);
}

void ConsoleConnection::flush_received() { client_.engine().flush_received(true); }

void ConsoleConnection::screen_write(const char* bytes, int count) {
  client_.engine().screen_write(bytes, count);
}

void ConsoleConnection::start_edit_session(const char* message, int count, bool is_view) {
  client_.engine().edit_sessions().start_edit_session(
      std::string_view(message, static_cast<std::size_t>(count)), is_view);
}

void ConsoleConnection::select_configured_discipline() {
  client_.engine().input().select_configured_discipline();
}

void ConsoleConnection::select_discipline(LineDisciplineKind kind) {
  if (kind == LineDisciplineKind::Local)
    client_.engine().input().select_local_discipline();
  else
    client_.engine().input().select_passthrough_discipline();
}

void ConsoleConnection::fatal_network_error(std::string_view text) {
  fatal_ = true;
  client_.platform().message_box(text, "Tarno Fatal Error", MessageBoxIcon::Error, MessageBoxButtons::Ok);
}

}  // namespace zelbar
