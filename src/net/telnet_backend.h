// The Telnet connection back-end: the Telnet protocol over the transport
// (TCP, with TLS when the session asks for it).
#pragma once

#include <memory>
#include <string>

#include "links/connection_backend.h"
#include "links/connection_sink.h"
#include "net/socket_layer.h"
#include "net/telnet_protocol.h"
#include "net/transport.h"
#include "settings/session_config.h"

namespace zelbar {

inline constexpr int kTelnetPort = 23;

// How the session's settings open a transport to host and port.
TransportOptions transport_options(const SessionConfig& config, const std::string& host, int port);

class TelnetBackend : public ConnectionBackend {
 public:
  TelnetBackend(SocketLayer& sockets, const SessionConfig& config, ConnectionSink& sink);
  ~TelnetBackend() override;

  void open(const std::string& host, int port) override;
  void close() override;
  void tick() override { transport_.tick(); }
  void send(const char* bytes, int count) override;
  void size() override;
  void special(int code) override;
  NetStatistics statistics() const override;
  std::string peer_fingerprint() const override { return transport_.peer_fingerprint(); }
  bool send_gmcp(std::string_view name, std::string_view body) override {
    return connected() && protocol_.send_gmcp(name, body);
  }

  bool connected() const { return transport_.connected(); }
  const TelnetProtocol& protocol() const { return protocol_; }

 private:
  int receive(const char* bytes, int count);
  // After the protocol has taken bytes: a corrupt stream closes the
  // connection; a backlog of inflation pauses reading until it is done.
  int after_receive();
  void resume();

  const SessionConfig& config_;
  ConnectionSink& sink_;
  TelnetProtocol protocol_;
  Transport transport_;
  // Work posted to the loop checks that the back-end still exists.
  std::shared_ptr<TelnetBackend*> self_;
  bool resume_posted_ = false;
};

}  // namespace zelbar
