// The Telnet connection back-end: a socket carrying the Telnet protocol.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "links/connection_backend.h"
#include "links/connection_sink.h"
#include "net/socket_layer.h"
#include "net/telnet_protocol.h"
#include "settings/session_config.h"

namespace zelbar {

inline constexpr int kTelnetPort = 23;

class TelnetBackend : public ConnectionBackend {
 public:
  TelnetBackend(SocketLayer& sockets, const SessionConfig& config, ConnectionSink& sink);

  std::optional<std::string> init(const std::string& host, int port,
                                  std::string& canonical_host) override;
  void send(const char* bytes, int count) override;
  void size() override;
  void special(int code) override;

  bool connected() const { return socket_ != nullptr; }
  const TelnetProtocol& protocol() const { return protocol_; }

 private:
  int receive(const char* bytes, int count);

  SocketLayer& sockets_;
  ConnectionSink& sink_;
  TelnetProtocol protocol_;
  std::unique_ptr<Socket> socket_;
};

}  // namespace zelbar
