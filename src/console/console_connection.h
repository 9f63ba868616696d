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

  bool open_ended() const { return closed_ || fatal_; }
  bool fatal() const { return fatal_; }

  TerminalSize terminal_size() override { return size_; }
  void connection_closed() override { closed_ = true; }
  void fatal_network_error(std::string_view text) override;

 private:
  Client& client_;
  TerminalSize size_;
  SocketLayer sockets_;
  std::unique_ptr<ConnectionBackend> backend_;
  bool closed_ = false;
  bool fatal_ = false;
};

}  // namespace zelbar
