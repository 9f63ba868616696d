/*
 * Joins a session to an unescaped byte stream: opening passes the transport the session's options
 * and a callback that selects the configured discipline, then outgoing bytes go to the transport
 * and received ones to the sink's screen.
 */
#include "net/raw_backend.h"

#include "net/telnet_backend.h"

namespace zelbar {

RawBackend::RawBackend(SocketLayer& sockets, const SessionConfig& config, ConnectionSink& sink)
    : config_(config),
      sink_(sink),
      transport_(sockets, sink, [this](const char* bytes, int count) { return receive(bytes, count); }) {}

void RawBackend::open(const std::string& host, int port) {
  if (port < 0) port = kTelnetPort;
  transport_.open(transport_options(config_, host, port), [this] { sink_.select_configured_discipline(); });
}

void RawBackend::send(const char* bytes, int count) {
  if (connected() && count > 0) transport_.write(bytes, static_cast<std::size_t>(count));
}

NetStatistics RawBackend::statistics() const {
  NetStatistics statistics;
  statistics.tls = transport_.tls_status();
  return statistics;
}

int RawBackend::receive(const char* bytes, int count) {
  // A count of 0 is the peer's close, and returning 0 reports the connection as finished.
  if (count == 0) return 0;
  sink_.screen_write(bytes, count);
  return 1;
}

}  // namespace zelbar
