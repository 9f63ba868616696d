// The raw connection back-end: a plain byte stream (TCP, with TLS when the
// session asks for it). Nothing is escaped on the way out, and received
// bytes go straight to the terminal, past the engine.
#pragma once

#include <string>

#include "links/connection_backend.h"
#include "links/connection_sink.h"
#include "net/socket_layer.h"
#include "net/transport.h"
#include "settings/session_config.h"

namespace zelbar {

class RawBackend : public ConnectionBackend {
 public:
  RawBackend(SocketLayer& sockets, const SessionConfig& config, ConnectionSink& sink);

  void open(const std::string& host, int port) override;
  void close() override { transport_.close(); }
  void tick() override { transport_.tick(); }
  void send(const char* bytes, int count) override;
  void size() override {}
  void special(int) override {}
  NetStatistics statistics() const override;
  std::string peer_fingerprint() const override { return transport_.peer_fingerprint(); }

  bool connected() const { return transport_.connected(); }

 private:
  int receive(const char* bytes, int count);

  const SessionConfig& config_;
  ConnectionSink& sink_;
  Transport transport_;
};

}  // namespace zelbar
