// The raw connection back-end: a plain TCP stream. Nothing is escaped on the
// way out, and received bytes go straight to the terminal, past the engine.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "links/connection_backend.h"
#include "links/connection_sink.h"
#include "net/socket_layer.h"

namespace zelbar {

class RawBackend : public ConnectionBackend {
 public:
  RawBackend(SocketLayer& sockets, ConnectionSink& sink);

  std::optional<std::string> init(const std::string& host, int port,
                                  std::string& canonical_host) override;
  void send(const char* bytes, int count) override;
  void size() override {}
  void special(int) override {}

  bool connected() const { return socket_ != nullptr; }

 private:
  int receive(const char* bytes, int count);

  SocketLayer& sockets_;
  ConnectionSink& sink_;
  std::unique_ptr<Socket> socket_;
};

}  // namespace zelbar
