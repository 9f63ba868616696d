#include "net/telnet_backend.h"

namespace zelbar {

TelnetBackend::TelnetBackend(SocketLayer& sockets, const SessionConfig& config, ConnectionSink& sink)
    : sockets_(sockets),
      sink_(sink),
      protocol_(config, sink, [this](const char* bytes, std::size_t count) {
        if (socket_) socket_->write(bytes, count);
      }) {}

std::optional<std::string> TelnetBackend::init(const std::string& host, int port,
                                               std::string& canonical_host) {
  if (port < 0) port = kTelnetPort;
  auto receiver = [this](Socket&, const char* bytes, int count) { return receive(bytes, count); };
  if (auto error = sockets_.connect(host, port, canonical_host, receiver, socket_)) return error;
  protocol_.open_negotiation();
  sink_.select_configured_discipline();
  return std::nullopt;
}

void TelnetBackend::send(const char* bytes, int count) {
  if (socket_ && count > 0) protocol_.send(bytes, static_cast<std::size_t>(count));
}

void TelnetBackend::size() {
  if (socket_) protocol_.send_window_size();
}

void TelnetBackend::special(int code) {
  if (socket_) protocol_.special(code);
}

int TelnetBackend::receive(const char* bytes, int count) {
  if (count == 0) {
    socket_.reset();
    protocol_.end_of_stream();
    return 0;
  }
  protocol_.receive(bytes, static_cast<std::size_t>(count));
  return 1;
}

}  // namespace zelbar
