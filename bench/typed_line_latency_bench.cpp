// Typed line to server arrival over loopback Telnet, with a server that
// answers every line as a MUD does: 200 lines typed 50 ms apart. Reports
// the median and the 99th percentile in milliseconds.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench_sinks.h"
#include "client/client.h"
#include "net/socket_layer.h"
#include "net/telnet_backend.h"
#include "platform/posix_services.h"
#include "platform/windowless_platform.h"
#include "settings/session_config.h"

namespace zelbar {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLines = 200;
// With 200 lines, one pass takes at least 10 seconds.
constexpr auto kTypingGap = std::chrono::milliseconds(50);

class DiscardScreen : public ScreenSink {
 public:
  void terminal_flush(const unsigned char*, std::size_t) override {}
};

// Notes when each whole line arrives and answers it with a room and a prompt.
void serve(int listen_fd, std::vector<Clock::time_point>& arrivals, std::mutex& lock) {
  // Serves a single connection, and blocks here until the client connects.
  int client = ::accept(listen_fd, nullptr, nullptr);
  std::string pending;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(n));
    // One recv may bring several lines or part of one. After "look\nlo" one arrival is noted and
    // "lo" waits in pending for the rest.
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      {
        std::lock_guard<std::mutex> hold(lock);
        // The time is taken before the answer is sent, so the answer's cost is not in the latency.
        arrivals.push_back(Clock::now());
      }
      const std::string answer = "You see nothing special.\r\n> ";
      ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    }
  }
  ::close(client);
}

// Needs at least one value. The index is rounded down: for 200 values the median is sorted element
// 99 and the 99th percentile element 197, counting from 0.
double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

void BM_TypedLineToServer(benchmark::State& state) {
  std::vector<double> latencies;
  for (auto _ : state) {
    PollLoop loop;
    WindowlessPlatform platform(loop);
    SessionConfig config;
    Client client(platform, config);
    DiscardScreen screen;
    client.set_screen_sink(&screen);
    EngineFeedSink sink(&client.engine());
    SocketLayer sockets(platform, sink);
    auto telnet = std::make_unique<TelnetBackend>(sockets, client.config(), sink);
    client.set_connection(telnet.get());
    int port = 0;
    int listen_fd = listen_loopback(port);
    std::vector<Clock::time_point> arrivals;
    std::mutex lock;
    // The thread holds references to arrivals and lock, so it must be joined before they go out of
    // scope.
    std::thread server(serve, listen_fd, std::ref(arrivals), std::ref(lock));
    // The opening runs on the loop; the lines are typed once it is up.
    telnet->open("127.0.0.1", port);
    for (int waited = 0; !sink.opened && !sink.closed && waited < 5000; waited += 10) loop.run_once(10);
    if (!sink.opened) state.SkipWithError("the loopback server could not be reached");
    for (int i = 0; i < kLines && !sink.closed; ++i) {
      const Clock::time_point typed = Clock::now();
      client.type_line("look");
      // The gap counts from the moment of typing. The wait is cut to whole milliseconds, so the
      // added 1 keeps a remainder of 0.4 ms from becoming a wait of 0 and a busy loop.
      for (Clock::time_point until = typed + kTypingGap; Clock::now() < until;)
        loop.run_once(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count()) + 1);
      std::lock_guard<std::mutex> hold(lock);
      // Line i is sampled only if exactly i + 1 lines have arrived by the end of its gap. A line
      // slower than 50 ms gives no sample, which shows as a "lines" counter below 200.
      if (arrivals.size() == static_cast<std::size_t>(i + 1))
        latencies.push_back(std::chrono::duration<double, std::milli>(arrivals.back() - typed).count());
    }
    // Closing the connection ends the server's loop.
    client.set_connection(nullptr);
    // Must come before the join: the server thread leaves its loop only when recv reports the end
    // or an error.
    telnet.reset();
    server.join();
    ::close(listen_fd);
  }
  if (latencies.empty()) return;
  state.counters["median_ms"] = percentile(latencies, 0.5);
  state.counters["p99_ms"] = percentile(latencies, 0.99);
  state.counters["lines"] = static_cast<double>(latencies.size());
}

// The pass is mostly waiting, so wall time is reported rather than CPU time.
BENCHMARK(BM_TypedLineToServer)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace zelbar
