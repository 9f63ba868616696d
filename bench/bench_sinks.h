// What a benchmark's client writes to: screen bytes and sent bytes are only
// counted, so the measured path is the engine's own; the connection's events
// go to the engine or are only counted; the terminal's host does nothing.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "links/connection_backend.h"
#include "links/connection_sink.h"
#include "links/terminal_host.h"

namespace zelbar {

class CountingScreen : public ScreenSink {
 public:
  void terminal_flush(const unsigned char*, std::size_t count) override { bytes += count; }
  std::size_t bytes = 0;
};

class CountingConnection : public ConnectionBackend {
 public:
  void open(const std::string&, int) override {}
  void close() override {}
  void tick() override {}
  NetStatistics statistics() const override { return {}; }
  std::string peer_fingerprint() const override { return {}; }
  void send(const char*, int count) override { bytes += static_cast<std::size_t>(count); }
  void size() override {}
  void special(int) override {}
  std::size_t bytes = 0;
};

// No log is open, as in most sessions.
class QuietTerminalHost : public TerminalHost {
 public:
  void send_typed(const unsigned char*, std::size_t) override {}
  void log_screen_text(const unsigned char*, std::size_t, bool) override {}
  bool screen_text_wanted() override { return false; }
  void terminal_width_changed(int) override {}
  void select_passthrough_discipline(bool) override {}
};

// The sink of the connection: bytes go to the engine (when there is one)
// or are only counted.
class EngineFeedSink : public ConnectionSink {
 public:
  explicit EngineFeedSink(Engine* engine) : engine_(engine) {}
  void engine_receive(const char* bytes, int count) override {
    received += static_cast<std::size_t>(count);
    if (engine_) engine_->engine_receive(bytes, count);
  }
  void flush_received() override {
    if (engine_) {
      engine_->flush_received(true);
      engine_->terminal_flush();
    }
  }
  void screen_write(const char*, int) override {}
  void start_edit_session(const char*, int, bool) override {}
  void gmcp_received(std::string_view, std::string_view) override {}
  void mssp_received(const MsspTable&) override {}
  void select_configured_discipline() override {}
  void select_discipline(LineDisciplineKind) override {}
  TerminalSize terminal_size() override { return {}; }
  void connection_message(std::string_view) override {}
  void protocol_warning(std::string_view) override {}
  void character_set_chosen(std::string_view) override {}
  void connection_opened(std::string_view) override { opened = true; }
  void connection_failed(std::string_view) override { closed = true; }
  void stream_failed(std::string_view t) override { closed = true; why = t; }
  void connection_closed() override { closed = true; why = "closed"; }
  void fatal_network_error(std::string_view t) override { closed = true; why = t; }

  std::size_t received = 0;
  bool closed = false;
  bool opened = false;
  std::string why;

 private:
  Engine* engine_;
};

// A listening socket on a free loopback port.
inline int listen_loopback(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  ::listen(fd, 1);
  return fd;
}

}  // namespace zelbar
