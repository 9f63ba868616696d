// The connection of zelbar-cli: the socket layer and the back-end chosen by
// the Protocol setting, and the sink through which the connection reaches
// the client's engine.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "client/client.h"
#include "client/client_links.h"
#include "links/connection_backend.h"
#include "links/connection_sink.h"
#include "net/socket_layer.h"

namespace zelbar {

class ConsoleConnection : public ClientConnectionLink {
 public:
  // size: the terminal's columns and rows as the server is told them.
  ConsoleConnection(Client& client, TerminalSize size);
  ~ConsoleConnection() override;
  ConsoleConnection(const ConsoleConnection&) = delete;
  ConsoleConnection& operator=(const ConsoleConnection&) = delete;

  // Opens the connection to the configured host; returns the text for
  // standard error when it cannot.
  std::optional<std::string> open();

  bool open_ended() const { return closed_; }
  // The engine message that says how the connection ended.
  std::string closing_message() const;
  // The terminal has a new size: the server is told, when it asked.
  void resize(TerminalSize size);

  TerminalSize terminal_size() override { return size_; }
  void connection_closed() override { closed_ = true; }
  // Once the connection is up, a network error ends it like a close by the
  // server, with its reason.
  void fatal_network_error(std::string_view text) override;

 private:
  Client& client_;
  TerminalSize size_;
  SocketLayer sockets_;
  std::unique_ptr<ConnectionBackend> backend_;
  bool closed_ = false;
  std::string reason_;  // empty: the server closed
};

// "Network error: Connection reset by peer" -> "reset by peer".
std::string closing_reason(std::string_view network_error);

}  // namespace zelbar
