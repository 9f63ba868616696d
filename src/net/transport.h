// The byte stream under a back-end: the opening (every address, the
// timeout, cancel), the socket, and TLS when the session asks for it. The
// back-end sees clear bytes in and out and one "opened" moment: after the
// TCP connection, and after the handshake and the certificate check when
// TLS is on. Failures of the opening reach the sink's connection_failed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "links/connection_sink.h"
#include "net/connector.h"
#include "net/socket_layer.h"
#include "net/tls_session.h"

namespace zelbar {

struct TransportOptions {
  ConnectRequest connect;
  bool tls = false;
  bool tls_insecure = false;
  std::string tls_fingerprint;  // a certificate the user accepted
};

class Transport {
 public:
  // Clear bytes from the peer; count 0: the stream ended. Returns 0 when
  // the connection is finished, otherwise 1.
  using Receiver = std::function<int(const char* bytes, int count)>;

  Transport(SocketLayer& sockets, ConnectionSink& sink, Receiver receiver);
  ~Transport();
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  // on_open runs when the stream is ready, before the sink hears of it.
  void open(const TransportOptions& options, std::function<void()> on_open);
  // Ends an opening in progress or the connection; nothing more is reported.
  void close();
  // Closes after dropping what the peer has already sent, so that the
  // peer sees an orderly end rather than a reset.
  void discard_input_and_close();
  // The opening's timers; the connect timeout bounds the TLS handshake too.
  void tick();
  void write(const char* bytes, std::size_t count);
  // Stops (or restarts) reading the socket while the layer above has a
  // backlog, so that the peer cannot make it grow.
  void pause_reading(bool paused);

  bool connected() const { return ready_; }
  bool opening() const { return connector_.active() || (socket_ && !ready_); }
  TlsStatus tls_status() const { return tls_ ? tls_->status() : TlsStatus{}; }
  // The peer certificate's SHA-256 (empty without TLS), kept after a
  // failed check so that the window can offer to accept it.
  const std::string& peer_fingerprint() const { return fingerprint_; }
  SocketLayer& sockets() { return sockets_; }

 private:
  void connected_socket(ConnectOutcome outcome);
  int socket_received(const char* bytes, int count);
  void opening_failed(std::string text);
  void ready();

  SocketLayer& sockets_;
  ConnectionSink& sink_;
  Receiver receiver_;
  Connector connector_;
  TransportOptions options_;
  std::function<void()> on_open_;
  std::unique_ptr<Socket> socket_;
  std::unique_ptr<TlsSession> tls_;
  std::string canonical_host_;
  std::string fingerprint_;
  bool ready_ = false;
  std::int64_t deadline_ = 0;
};

}  // namespace zelbar
