/*
 * Carries one connection from opening to end, so that its user handles clear bytes whether or not
 * TLS is on. The connector yields a descriptor; connected_socket wraps it and, for TLS, starts a
 * session whose output goes to the socket. socket_received then passes bytes through or decrypts
 * them first. ready_ marks the change from opening to open: a failure before it goes to the sink,
 * and an orderly end after it reaches the receiver as count 0.
 */
#include "net/transport.h"

namespace zelbar {

Transport::Transport(SocketLayer& sockets, ConnectionSink& sink, Receiver receiver)
    : sockets_(sockets),
      sink_(sink),
      receiver_(std::move(receiver)),
      connector_(sockets.platform(), sockets.calls(), sockets.resolver()) {}

Transport::~Transport() = default;

void Transport::open(const TransportOptions& options, std::function<void()> on_open) {
  close();
  options_ = options;
  on_open_ = std::move(on_open);
  int timeout = options_.connect.timeout_seconds < 1 ? kDefaultConnectTimeoutSeconds : options_.connect.timeout_seconds;
  // Fixed once for connecting and handshake together: 5 seconds at tick 10000 gives 15000.
  deadline_ = sockets_.platform().tick_milliseconds() + static_cast<std::int64_t>(timeout) * 1000;
  connector_.start(
      options_.connect, [this](std::string_view text) { sink_.connection_message(text); },
      [this](ConnectOutcome outcome) { connected_socket(std::move(outcome)); });
}

void Transport::close() {
  connector_.cancel();
  tls_.reset();
  socket_.reset();
  ready_ = false;
}

void Transport::tick() {
  connector_.tick();
  // A socket that is not ready means a TLS handshake in progress, since a plain one becomes ready
  // as soon as it is adopted.
  if (socket_ && !ready_ && sockets_.platform().tick_milliseconds() >= deadline_)
    opening_failed(std::string(kConnectTimedOutText));
}

void Transport::discard_input_and_close() {
  if (socket_) socket_->discard_input(1 << 20);
  close();
}

void Transport::connected_socket(ConnectOutcome outcome) {
  if (outcome.error) {
    opening_failed(*outcome.error);
    return;
  }
  canonical_host_ = outcome.canonical_host;
  socket_ = sockets_.adopt_socket(outcome.fd, [this](Socket&, const char* bytes, int count) {
    return socket_received(bytes, count);
  });
  if (!options_.tls) {
    ready();
    return;
  }
  socket_->set_read_size(kTlsReceiveBufferSize);
  TlsOptions tls_options;
  tls_options.host = options_.connect.host;
  tls_options.insecure = options_.tls_insecure;
  tls_options.accepted_fingerprint = options_.tls_fingerprint;
  tls_ = std::make_unique<TlsSession>(tls_options, [this](const char* bytes, std::size_t count) {
    if (socket_) socket_->write(bytes, count);
  });
  if (tls_->start() == TlsSession::State::Failed) opening_failed(tls_->error());
}

void Transport::opening_failed(std::string text) {
  // The fingerprint is copied before close destroys the session. text is taken by value for the
  // same reason: callers pass tls_->error(), which lives in it.
  if (tls_) fingerprint_ = tls_->fingerprint();
  close();
  sink_.connection_failed(text);
}

void Transport::ready() {
  // Set before on_open_ runs, because write drops everything until ready_ is true.
  ready_ = true;
  if (tls_) fingerprint_ = tls_->fingerprint();
  if (on_open_) on_open_();
  sink_.connection_opened(canonical_host_);
}

int Transport::socket_received(const char* bytes, int count) {
  if (!tls_) {
    if (!ready_) return 1;
    if (count == 0) {
      ready_ = false;
      socket_.reset();
    }
    return receiver_(bytes, count);
  }
  if (count == 0) {
    // close clears ready_, so the old value is saved to tell a failed opening from an ended
    // stream.
    bool was_ready = ready_;
    close();
    if (!was_ready) {
      sink_.connection_failed("TLS error: the server closed the connection during the handshake");
      return 1;
    }
    return receiver_(nullptr, 0);
  }
  std::string plain;
  bool was_ready = ready_;
  TlsSession::State state = tls_->receive(bytes, static_cast<std::size_t>(count), plain);
  if (!was_ready) {
    if (state == TlsSession::State::Failed) {
      opening_failed(tls_->error());
      return 1;
    }
    if (state == TlsSession::State::Handshaking) return 1;
    ready();
    // The peer's first data, and even its close, may have come with the end
    // of the handshake: both are delivered below.
  }
  int result = 1;
  if (!plain.empty()) result = receiver_(plain.data(), static_cast<int>(plain.size()));
  // The receiver may have closed the transport, and then tls_ is gone.
  if (result == 0 || !tls_) return result;
  if (tls_->state() == TlsSession::State::Closed) {
    close();
    return receiver_(nullptr, 0);
  }
  if (tls_->state() == TlsSession::State::Failed) {
    // Copied because close destroys the session that owns the string.
    std::string text = tls_->error();
    close();
    sink_.stream_failed(text);
  }
  return result;
}

void Transport::write(const char* bytes, std::size_t count) {
  if (!ready_) return;
  if (tls_)
    tls_->write(bytes, count);
  else if (socket_)
    socket_->write(bytes, count);
}

void Transport::pause_reading(bool paused) {
  if (socket_) socket_->pause_reading(paused);
}

}  // namespace zelbar
