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
  std::string canonical_host;
  auto error = backend_->init(config.HostName, config.PortNumber, canonical_host);
  if (error) return "Unable to open connection:\n" + *error;
  client_.set_connection(backend_.get());
  return std::nullopt;
}

void ConsoleConnection::fatal_network_error(std::string_view text) {
  fatal_ = true;
  client_.platform().message_box(text, "Tarno Fatal Error", MessageBoxIcon::Error, MessageBoxButtons::Ok);
}

}  // namespace zelbar
