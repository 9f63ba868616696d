/*
 * Carries one connection from its opening to its end and records the outcome in flags that the
 * console loop polls. The back-end reports through the sink methods here: the client gets it once
 * the connection is up, and a failed opening leaves a text instead. Later endings set closed_ and,
 * where known, a reason for the closing message.
 */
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
  // Set before the call, so that a result reported from within open() is not overwritten.
  opening_ = true;
  backend_->open(config.HostName, config.PortNumber);
  return std::nullopt;
}

void ConsoleConnection::cancel_opening() {
  // Once the opening is over, a further cancel does nothing.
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

// The engine message has said why; the run ends, with status 1.
void ConsoleConnection::stream_failed(std::string_view text) {
  connection_message(text);
  client_.set_connection(nullptr);
  closed_ = true;
  stream_broken_ = true;
  reason_ = "the server's stream could not be read";
}

void ConsoleConnection::fatal_network_error(std::string_view text) {
  // The first ending counts: an error after the server's close leaves the reason empty, and the
  // message still names the server.
  if (closed_) return;
  closed_ = true;
  reason_ = closing_reason(text);
}

std::string ConsoleConnection::closing_message() const {
  if (reason_.empty()) return "#connection closed by the server.\r\n";
  return "#connection closed: " + reason_ + ".\r\n";
}

void ConsoleConnection::resize(TerminalSize size) {
  // Stored first, so a back-end that asks terminal_size() during the call gets the new size.
  size_ = size;
  if (backend_ && !closed_) backend_->size();
}

std::string closing_reason(std::string_view network_error) {
  std::string_view reason = network_error;
  // The order matters: "Network error: Connection refused" loses both prefixes and leaves
  // "refused".
  for (std::string_view prefix : {"Network error: ", "Connection "})
    if (reason.substr(0, prefix.size()) == prefix) reason.remove_prefix(prefix.size());
  std::string text(reason);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text.empty() ? "unknown network error" : text;
}

}  // namespace zelbar
