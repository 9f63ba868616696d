// The Telnet receive path driven by arbitrary bytes: negotiation, subnegotiation,
// remote-editing headers and data, in chunks of any size. The first byte of
// each chunk gives its length; the held buffers must stay bounded.
#include "telnet_fuzz_driver.h"

#include <algorithm>

#include "net/telnet_protocol.h"
#include "settings/session_config.h"

namespace {

using namespace zelbar;

class CountingSink : public ConnectionSink {
 public:
  void engine_receive(const char*, int count) override { received += static_cast<std::size_t>(count); }
  void flush_received() override {}
  void end_of_record() override {}
  void screen_write(const char*, int) override {}
  void start_edit_session(const char*, int count, bool) override { bad_edit = bad_edit || count < 1; }
  void select_configured_discipline() override {}
  void select_discipline(LineDisciplineKind) override {}
  TerminalSize terminal_size() override { return {80, 24}; }
  void gmcp_received(std::string_view, std::string_view) override {}
  void mssp_received(const MsspTable&) override {}
  void connection_message(std::string_view) override {}
  void protocol_warning(std::string_view) override {}
  void connection_opened(std::string_view) override {}
  void connection_failed(std::string_view) override {}
  void stream_failed(std::string_view) override {}
  void character_set_chosen(std::string_view) override {}
  void connection_closed() override {}
  void fatal_network_error(std::string_view) override {}
  std::size_t received = 0;
  bool bad_edit = false;
};

}  // namespace

namespace zelbar {

std::string drive_telnet(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  SessionConfig config;
  config.LdiscTerm = data[0] & 1;
  CountingSink sink;
  std::size_t sent = 0;
  TelnetProtocol telnet(config, sink, [&](const char*, std::size_t count) { sent += count; });
  telnet.open_negotiation();
  for (std::size_t at = 1; at < size;) {
    const std::size_t chunk = std::min<std::size_t>(1 + data[at] % 64, size - at - 1);
    ++at;
    telnet.receive(reinterpret_cast<const char*>(data + at), chunk);
    at += chunk;
    // A hostile server must not make the client hold without bound.
    if (telnet.buffered_bytes() > 1u << 20) return "the held bytes grew past 1 MiB";
  }
  telnet.end_of_stream();
  if (sink.bad_edit) return "an empty remote-editing message";
  return {};
}

}  // namespace zelbar
