#include "console/console_connection.h"

#include "net/backend_table.h"

namespace zelbar {

ConsoleConnection::ConsoleConnection(Client& client, TerminalSize size)
    : ClientConnectionLink(client), client_(client), size_(size), sockets_(client.platform(), *this) {}

// The client outlives the back-end: it must not keep sending to it.
ConsoleConnection::~ConsoleConnection() { client_.set_connection(nullptr); }

std::optional<std::string> ConsoleConnection::open() {
  const SessionConfig& config = client_.config();
  backend_ = make_connection_backend(config.Protocol, sockets_, config, *this);
  if (!backend_) return std::string(kUnsupportedProtocolText);
  opening_ = true;
  backend_->open(config.HostName, config.PortNumber);
  return std::nullopt;
}

void ConsoleConnection::cancel_opening() {
  if (!opening_) return;
  backend_->close();
  connection_failed("Connection cancelled");
}

void ConsoleConnection::connection_opened(std::string_view) {
  opening_ = false;
  client_.set_connection(backend_.get());
}

void ConsoleConnection::connection_failed(std::string_view text) {
  opening_ = false;
  open_error_ = "Unable to open connection:\n" + std::string(text);
}

// The engine message has said why; the run ends as after a fatal error.
void ConsoleConnection::stream_failed(std::string_view text) {
  connection_message(text);
  client_.set_connection(nullptr);
  fatal_ = true;
}

void ConsoleConnection::fatal_network_error(std::string_view text) {
  fatal_ = true;
  client_.platform().message_box(text, "Tarno Fatal Error", MessageBoxIcon::Error, MessageBoxButtons::Ok);
}

}  // namespace zelbar
