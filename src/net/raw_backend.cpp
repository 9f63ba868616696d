#include "net/raw_backend.h"

#include "net/telnet_backend.h"

namespace zelbar {

RawBackend::RawBackend(SocketLayer& sockets, ConnectionSink& sink) : sockets_(sockets), sink_(sink) {}

std::optional<std::string> RawBackend::init(const std::string& host, int port,
                                            std::string& canonical_host) {
  if (port < 0) port = kTelnetPort;
  auto receiver = [this](Socket&, const char* bytes, int count) { return receive(bytes, count); };
  if (auto error = sockets_.connect(host, port, canonical_host, receiver, socket_)) return error;
  sink_.select_configured_discipline();
  return std::nullopt;
}

void RawBackend::send(const char* bytes, int count) {
  if (socket_ && count > 0) socket_->write(bytes, static_cast<std::size_t>(count));
}

int RawBackend::receive(const char* bytes, int count) {
  if (count == 0) {
    socket_.reset();
    return 0;
  }
  sink_.screen_write(bytes, count);
  return 1;
}

}  // namespace zelbar
