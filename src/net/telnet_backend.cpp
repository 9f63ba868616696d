/*
 * Runs the Telnet protocol between the session and the transport. Received bytes go through the
 * protocol and then after_receive, which closes on a corrupt stream or lifts a reading pause. When
 * the protocol has more work than it does in one go, its continuation pauses reading and posts
 * resume to the main loop, so the backlog is worked off in steps while the peer's data waits.
 */
#include "net/telnet_backend.h"

namespace zelbar {

TransportOptions transport_options(const SessionConfig& config, const std::string& host, int port) {
  TransportOptions options;
  options.connect.host = host;
  options.connect.port = port;
  options.connect.timeout_seconds = config.ConnectTimeout;
  // TLSInsecure alone turns TLS on too: with UseTLS 0 and TLSInsecure 1, both options come out
  // true.
  options.tls = config.UseTLS != 0 || config.TLSInsecure != 0;
  options.tls_insecure = config.TLSInsecure != 0;
  options.tls_fingerprint = config.TLSFingerprint;
  return options;
}

TelnetBackend::TelnetBackend(SocketLayer& sockets, const SessionConfig& config, ConnectionSink& sink)
    : config_(config),
      sink_(sink),
      protocol_(config, sink, [this](const char* bytes, std::size_t count) { transport_.write(bytes, count); }),
      transport_(sockets, sink, [this](const char* bytes, int count) { return receive(bytes, count); }),
      self_(std::make_shared<TelnetBackend*>(this)) {
  protocol_.set_continuation([this] {
    transport_.pause_reading(true);
    // One posted resume is enough, however often the continuation is called before it runs.
    if (resume_posted_) return;
    resume_posted_ = true;
    // The posted work holds a weak reference, so it does nothing once the back-end and its self_
    // are gone.
    std::weak_ptr<TelnetBackend*> self = self_;
    transport_.sockets().platform().post_to_main([self] {
      if (auto alive = self.lock()) (*alive)->resume();
    });
  });
}

TelnetBackend::~TelnetBackend() { *self_ = nullptr; }

void TelnetBackend::open(const std::string& host, int port) {
  if (port < 0) port = kTelnetPort;
  transport_.open(transport_options(config_, host, port), [this] {
    protocol_.open_negotiation();
    sink_.select_configured_discipline();
  });
}

void TelnetBackend::close() { transport_.close(); }

void TelnetBackend::send(const char* bytes, int count) {
  if (connected() && count > 0) protocol_.send(bytes, static_cast<std::size_t>(count));
}

void TelnetBackend::size() {
  if (connected()) protocol_.send_window_size();
}

void TelnetBackend::special(int code) {
  if (connected()) protocol_.special(code);
}

NetStatistics TelnetBackend::statistics() const {
  NetStatistics statistics;
  statistics.tls = transport_.tls_status();
  statistics.compression = protocol_.compressing();
  statistics.compressed_bytes = protocol_.compressed_bytes();
  statistics.inflated_bytes = protocol_.inflated_bytes();
  return statistics;
}

int TelnetBackend::receive(const char* bytes, int count) {
  if (count == 0) {
    protocol_.end_of_stream();
    return 0;
  }
  protocol_.receive(bytes, static_cast<std::size_t>(count));
  return after_receive();
}

void TelnetBackend::resume() {
  // Cleared before the protocol runs, because the protocol may ask for a continuation again and
  // that request has to be posted.
  resume_posted_ = false;
  // The connection may have closed between the posting and this call.
  if (!connected()) return;
  protocol_.resume();
  after_receive();
}

// Returns 1 even after a corrupt stream: the sink learns of that through stream_failed, while 0
// stands for the peer's close.
int TelnetBackend::after_receive() {
  if (!protocol_.stream_error().empty()) {
    std::string text = "#compression error: " + protocol_.stream_error() + "\r\n";
    transport_.discard_input_and_close();
    sink_.stream_failed(text);
    return 1;
  }
  // Reading stays paused while a backlog remains; the last resume, which clears it, turns reading
  // on again.
  if (!protocol_.backlogged()) transport_.pause_reading(false);
  return 1;
}

}  // namespace zelbar
