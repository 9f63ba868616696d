// The window on the offscreen platform: from nothing to a painted first
// screen of the practice world's room, and from a keystroke to its echo
// painted in the backing image.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>
#include <vector>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "frontend/main_window.h"
#include "frontend/qt_platform.h"
#include "input/user_input.h"
#include "settings/session_config.h"
#include "settings/session_settings.h"
#include "settings/session_store.h"
#include "text_workloads.h"

namespace {

using namespace zelbar;

const char kRoom[] =
    "\x1b[1;36mThe West Gate of Bree\x1b[0m\r\n"
    "A stout wooden gate stands open in the hedge that rings the town.\r\n"
    "\x1b[32mExits: east, north.\x1b[0m\r\n> ";

struct Rig {
  Rig()
      : directory(std::filesystem::temp_directory_path() / ("zelbar-bench-" + std::to_string(::getpid()))),
        config(session_config_defaults({directory.string(), directory.string() + "/"})),
        store((directory / "sessions.sqlite3").string()),
        settings(store, config) {}
  ~Rig() { std::filesystem::remove_all(directory); }
  std::filesystem::path directory;
  SessionConfig config;
  SessionStore store;
  SessionSettings settings;
  QtPlatform platform;
};

class NoServer : public ConnectionBackend {
 public:
  void open(const std::string&, int) override {}
  void close() override {}
  void tick() override {}
  NetStatistics statistics() const override { return {}; }
  std::string peer_fingerprint() const override { return {}; }
  void send(const char*, int) override {}
  void size() override {}
  void special(int) override {}
};

void StartupToFirstPaintedScreen(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    MainWindow window(rig.platform, rig.store, rig.settings, rig.config);
    window.create_terminal();
    window.session().start_engine();
    window.session().engine().screen_write(kRoom);
    window.session().flush_and_refresh();
    benchmark::DoNotOptimize(window.painter().image().constBits());
  }
}
BENCHMARK(StartupToFirstPaintedScreen)->Unit(benchmark::kMillisecond);

void KeystrokeToPaintedEcho(benchmark::State& state) {
  Rig rig;
  MainWindow window(rig.platform, rig.store, rig.settings, rig.config);
  NoServer server;
  window.create_terminal();
  window.session().client().set_connection(&server);
  window.session().start_engine();
  window.session().client().input().select_local_discipline();
  window.session().flush_and_refresh();
  int typed = 0;
  for (auto _ : state) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&window, &press);
    window.session().flush_and_refresh();
    if (++typed == 60) {  // Enter keeps the line short
      state.PauseTiming();
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
      QApplication::sendEvent(&window, &enter);
      window.session().flush_and_refresh();
      typed = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(KeystrokeToPaintedEcho)->Unit(benchmark::kMicrosecond);

// One frame of text at 50 MB/s (16 ms of it) arriving while the player reads
// 200 lines back in 10,000 lines of scrollback: the interpreter, the refresh
// of both parts of the split, and the copy of the window to the screen.
void SplitViewFrameAt50MBps(benchmark::State& state) {
  Rig rig;
  rig.config.ScrollbackLines = 10000;
  MainWindow window(rig.platform, rig.store, rig.settings, rig.config);
  window.create_terminal();
  window.show();
  WindowSession& session = window.session();
  std::string room;
  while (room.size() < 800 * 1000) room += kRoom, room += "look\r\n";
  for (int i = 0; i < 60; ++i) session.terminal_flush(reinterpret_cast<const unsigned char*>(room.data()), 200 * 1000);
  session.flush_and_refresh();
  window.scroll_view_by(-200);
  QImage screen(window.size(), QImage::Format_RGB32);
  for (auto _ : state) {
    session.terminal_flush(reinterpret_cast<const unsigned char*>(room.data()), room.size());
    session.flush_and_refresh();
    window.render(&screen);
    if (!window.split().open) state.SkipWithError("the split closed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * room.size()));
}
BENCHMARK(SplitViewFrameAt50MBps)->Unit(benchmark::kMillisecond);
// MUD text: room descriptions, coloured exits and prompts, a spammy fight.
std::string mud_text() {
  std::string text;
  for (int i = 0; text.size() < (1 << 20); ++i) {
    text += kRoom;
    text += "\r\nYou hit the orc. The orc hits you.\r\n\x1b[31mThe orc is bleeding.\x1b[0m\r\n";
    text += "A small hobbit (" + std::to_string(i) + ") arrives from the west, smoking a pipe.\r\n";
  }
  return text;
}

// Received text through engine, terminal and painter: one refresh per
// piece of range(0) bytes. 512 is a read per wake-up repainted each time;
// larger pieces are what reading until the socket would block, then
// refreshing once per frame, hands to the painter.
void ServerTextThroughWindow(benchmark::State& state) {
  Rig rig;
  MainWindow window(rig.platform, rig.store, rig.settings, rig.config);
  window.create_terminal();
  window.session().start_engine();
  const std::string text = mud_text();
  const std::size_t piece = static_cast<std::size_t>(state.range(0));
  std::int64_t refreshes = 0;
  for (auto _ : state) {
    for (std::size_t at = 0; at < text.size(); at += piece) {
      window.session().client().receive(std::string_view(text).substr(at, piece));
      window.session().flush_and_refresh();
      ++refreshes;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["refreshes_per_MB"] = benchmark::Counter(static_cast<double>(refreshes) / state.iterations());
}
BENCHMARK(ServerTextThroughWindow)->Arg(512)->Arg(65536)->Unit(benchmark::kMillisecond);

// One line of coloured MUD text arriving at the bottom of a full screen and
// refreshed: the screen's other rows only move up.
void OneLineScrolledIn(benchmark::State& state) {
  Rig rig;
  MainWindow window(rig.platform, rig.store, rig.settings, rig.config);
  window.create_terminal();
  window.session().start_engine();
  const std::string text = mud_text();
  window.session().client().receive(std::string_view(text).substr(0, 1 << 16));
  window.session().flush_and_refresh();
  std::size_t at = 0;
  for (auto _ : state) {
    const std::size_t end = text.find('\n', at) + 1;
    window.session().client().receive(std::string_view(text).substr(at, end - at));
    window.session().flush_and_refresh();
    at = end < text.size() ? end : 0;
  }
}
BENCHMARK(OneLineScrolledIn)->Unit(benchmark::kMicrosecond);

// A loopback server that sends its text as fast as the client reads, then
// closes.
class StreamingServer {
 public:
  // bytes_per_second 0: as fast as the client reads.
  explicit StreamingServer(std::string text, double bytes_per_second = 0)
      : text_(std::move(text)), rate_(bytes_per_second) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~StreamingServer() {
    thread_.join();
    ::close(listener_);
  }
  int port() const { return port_; }

 private:
  void serve() {
    int peer = ::accept(listener_, nullptr, nullptr);
    if (peer < 0) return;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t at = 0; at < text_.size();) {
      std::size_t piece = text_.size() - at;
      if (rate_ > 0) {
        piece = std::min<std::size_t>(piece, 16384);
        std::this_thread::sleep_until(start + std::chrono::duration<double>(static_cast<double>(at) / rate_));
      }
      ssize_t sent = ::send(peer, text_.data() + at, piece, MSG_NOSIGNAL);
      if (sent <= 0) break;
      at += static_cast<std::size_t>(sent);
    }
    // Whatever the client sent stays unread otherwise, and the close would
    // reset the connection before it has read everything.
    ::shutdown(peer, SHUT_WR);
    char sink[4096];
    while (::recv(peer, sink, sizeof sink, 0) > 0) {
    }
    ::close(peer);
  }
  std::string text_;
  double rate_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// Counts the window's paint events and the shortest time between two.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      qint64 now = clock.nsecsElapsed();
      if (paints > 0) shortest_gap_ns = std::min(shortest_gap_ns, now - last_ns);
      last_ns = now;
      ++paints;
    }
    return false;
  }
  QElapsedTimer clock;
  std::int64_t paints = 0;
  qint64 last_ns = 0;
  qint64 shortest_gap_ns = std::numeric_limits<qint64>::max();
};

// 16 MiB of a piece of text, and a window's settings for a raw loopback
// server whose end ends the run.
std::string sixteen_megabytes_of(const std::string& piece) {
  std::string text;
  while (text.size() < (std::size_t{16} << 20)) text += piece;
  return text;
}
std::string sixteen_megabytes_of_mud_text() { return sixteen_megabytes_of(mud_text()); }

// The terminal benchmark's workloads: MUD text, plain ASCII, dense colour.
std::string workload(std::int64_t which, benchmark::State& state) {
  switch (which) {
    case 1: state.SetLabel("plain ASCII"); return plain_text();
    case 2: state.SetLabel("dense SGR"); return dense_colour_text();
    default: state.SetLabel("MUD text"); return mud_text();
  }
}

void configure_for_loopback(Rig& rig) {
  rig.config.CloseOnExit = 1;
  rig.config.Protocol = kProtocolRaw;
  rig.config.HostName = "127.0.0.1";
}

// The whole path: the window's loop reading a loopback server that sends
// 16 MiB of text as fast as it is read.
void WindowFromLoopbackServer(benchmark::State& state) {
  const std::string text = sixteen_megabytes_of(workload(state.range(0), state));
  Rig rig;
  configure_for_loopback(rig);
  std::int64_t paints = 0;
  qint64 shortest_gap_ns = std::numeric_limits<qint64>::max();
  for (auto _ : state) {
    StreamingServer server(text);
    rig.config.PortNumber = server.port();
    MainWindow window(rig.platform, rig.store, rig.settings, rig.config);
    PaintCounter counter;
    counter.clock.start();
    window.installEventFilter(&counter);
    window.create_terminal();
    std::size_t shown_bytes = 0;
    window.session().set_screen_listener([&](std::string_view bytes) { shown_bytes += bytes.size(); });
    window.session().choose_backend();
    window.open_connection();
    window.show_and_start();
    // The loop waits for events as the application's own does; the overload
    // with a time limit never waits, and never tells the window it is idle.
    while (!window.finished()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (shown_bytes < text.size()) state.SkipWithError("the window ended before it showed all the text");
    paints += counter.paints;
    shortest_gap_ns = std::min(shortest_gap_ns, counter.shortest_gap_ns);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["paints"] = benchmark::Counter(static_cast<double>(paints) / state.iterations());
  state.counters["shortest_paint_gap_ms"] = static_cast<double>(shortest_gap_ns) / 1e6;
}
BENCHMARK(WindowFromLoopbackServer)->ArgName("text")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// From a key press to the window's next paint, which shows its echo, every
// 5 ms while the server streams 16 MiB at 50 MB/s. The loop waits for events
// as the application's own does, so the reading of the stream, the frames
// and the keys take turns as they would for a player.
class EchoTimer : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    shown = true;
    if (pressed_ns >= 0) {
      latencies_us.push_back(static_cast<double>(clock.nsecsElapsed() - pressed_ns) / 1e3);
      pressed_ns = -1;
    }
    return false;
  }
  QElapsedTimer clock;
  // The keys start once the window has shown itself: the time to the
  // first screen is measured above, not here.
  bool shown = false;
  qint64 pressed_ns = -1;
  std::vector<double> latencies_us;
};

void KeyToEchoUnderStream(benchmark::State& state) {
  const std::string text = sixteen_megabytes_of_mud_text();
  Rig rig;
  configure_for_loopback(rig);
  EchoTimer echo;
  echo.clock.start();
  for (auto _ : state) {
    StreamingServer server(text, 50e6);
    rig.config.PortNumber = server.port();
    MainWindow window(rig.platform, rig.store, rig.settings, rig.config);
    window.installEventFilter(&echo);
    window.create_terminal();
    window.session().choose_backend();
    window.open_connection();
    window.show_and_start();
    window.session().client().input().select_local_discipline();
    int typed = 0;
    QTimer typist;
    typist.setTimerType(Qt::PreciseTimer);
    QObject::connect(&typist, &QTimer::timeout, [&] {
      if (!echo.shown || echo.pressed_ns >= 0) return;  // not shown, or the last echo is not painted yet
      bool enter = ++typed % 60 == 0;  // keeps the line short
      QKeyEvent press(QEvent::KeyPress, enter ? Qt::Key_Return : Qt::Key_A, Qt::NoModifier, enter ? "\r" : "a");
      echo.pressed_ns = echo.clock.nsecsElapsed();
      QApplication::sendEvent(&window, &press);
    });
    typist.start(5);
    while (!window.finished()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    echo.pressed_ns = -1;
    echo.shown = false;
  }
  std::vector<double>& latencies_us = echo.latencies_us;
  std::sort(latencies_us.begin(), latencies_us.end());
  if (!latencies_us.empty()) {
    state.counters["keys"] = static_cast<double>(latencies_us.size());
    state.counters["median_us"] = latencies_us[latencies_us.size() / 2];
    state.counters["p99_us"] = latencies_us[latencies_us.size() * 99 / 100];
    state.counters["max_us"] = latencies_us.back();
  }
}
BENCHMARK(KeyToEchoUnderStream)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // Offscreen unless the caller names a platform (xcb under Xvfb, say).
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
