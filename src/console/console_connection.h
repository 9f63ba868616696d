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

  // Starts opening the connection to the configured host; the text for
  // standard error when no back-end fits the protocol.
  std::optional<std::string> open();
  // The opening goes on; the loop calls tick() meanwhile.
  bool opening() const { return opening_; }
  // After an opening that failed: the text for standard error.
  const std::optional<std::string>& open_error() const { return open_error_; }
  void tick() {
    if (backend_) backend_->tick();
  }
  // Abandons the opening (Ctrl+C): it ends as one that failed.
  void cancel_opening();

  bool open_ended() const { return closed_; }
  // The server's stream broke (a corrupt compressed stream): the run fails.
  bool stream_broken() const { return stream_broken_; }
  // The engine message that says how the connection ended.
  std::string closing_message() const;
  // The terminal has a new size: the server is told, when it asked.
  void resize(TerminalSize size);

  TerminalSize terminal_size() override { return size_; }
  void connection_opened(std::string_view canonical_host) override;
  void connection_failed(std::string_view text) override;
  void stream_failed(std::string_view text) override;
  void connection_closed() override { closed_ = true; }
  // Once the connection is up, a network error ends it like a close by the
  // server, with its reason.
  void fatal_network_error(std::string_view text) override;

 private:
  Client& client_;
  TerminalSize size_;
  SocketLayer sockets_;
  std::unique_ptr<ConnectionBackend> backend_;
  bool opening_ = false;
  std::optional<std::string> open_error_;
  bool closed_ = false;
  bool stream_broken_ = false;
  std::string reason_;  // empty: the server closed
};

// "Network error: Connection reset by peer" -> "reset by peer".
std::string closing_reason(std::string_view network_error);

}  // namespace zelbar
