// Receive throughput: a loopback server sends 100 MB of MUD text through
// Telnet; the socket layer and the Telnet protocol hand it to the engine
// (or, for comparison, to a sink that only counts). Reports MB/s.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "client/client.h"
#include "net/socket_layer.h"
#include "net/telnet_backend.h"
#include "platform/posix_services.h"
#include "platform/windowless_platform.h"
#include "settings/session_config.h"

namespace zelbar {
namespace {

constexpr std::size_t kTotalBytes = 100u * 1000u * 1000u;

class DiscardScreen : public ScreenSink {
 public:
  void terminal_flush(const unsigned char*, std::size_t count) override { shown += count; }
  std::size_t shown = 0;
};

// The sink of the connection: bytes go to the engine, or are only counted.
class BenchSink : public ConnectionSink {
 public:
  explicit BenchSink(Engine* engine) : engine_(engine) {}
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
  void select_configured_discipline() override {}
  void select_discipline(LineDisciplineKind) override {}
  TerminalSize terminal_size() override { return {}; }
  void character_set_chosen(std::string_view) override {}
  void connection_closed() override { closed = true; }
  void fatal_network_error(std::string_view) override { closed = true; }

  std::size_t received = 0;
  bool closed = false;

 private:
  Engine* engine_;
};

std::string mud_text_block() {
  const char* lines[] = {
      "\x1b[1;36mThe Great East Road\x1b[0m\r\n",
      "The road runs east and west between low grassy banks, worn by many feet.\r\n",
      "\x1b[32mExits: west, east, south.\x1b[0m\r\n",
      "Grimbold the dwarf says 'Have you seen the orcs near the ford this morning?'\r\n",
      "A large black crow flies in from the south, circles once, and lands on a branch.\r\n",
      "* > \xff\xf9",
  };
  std::string block;
  while (block.size() < 64 * 1024)
    for (const char* line : lines) block += line;
  return block;
}

int listen_loopback(int& port) {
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

void serve(int listen_fd, const std::string& block) {
  int client = ::accept(listen_fd, nullptr, nullptr);
  for (std::size_t sent = 0; sent < kTotalBytes;) {
    ssize_t n = ::send(client, block.data(), block.size(), MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  ::close(client);
}

void receive_through_telnet(benchmark::State& state, bool into_engine) {
  const std::string block = mud_text_block();
  std::size_t total = 0;
  for (auto _ : state) {
    PollLoop loop;
    WindowlessPlatform platform(loop);
    SessionConfig config;
    Client client(platform, config);
    DiscardScreen screen;
    client.set_screen_sink(&screen);
    BenchSink sink(into_engine ? &client.engine() : nullptr);
    SocketLayer sockets(platform, sink);
    TelnetBackend telnet(sockets, client.config(), sink);
    int port = 0;
    int listen_fd = listen_loopback(port);
    std::thread server(serve, listen_fd, std::cref(block));
    std::string canonical;
    if (auto error = telnet.init("127.0.0.1", port, canonical)) state.SkipWithError(error->c_str());
    while (!sink.closed) loop.run_once(1000);
    server.join();
    ::close(listen_fd);
    total += sink.received;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(total));
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(total) / 1e6, benchmark::Counter::kIsRate);
}

void BM_TelnetReceiveIntoEngine(benchmark::State& state) { receive_through_telnet(state, true); }
void BM_TelnetReceiveCountOnly(benchmark::State& state) { receive_through_telnet(state, false); }

BENCHMARK(BM_TelnetReceiveIntoEngine)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_TelnetReceiveCountOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace zelbar
