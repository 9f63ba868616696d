// The window on the offscreen platform: from nothing to a painted first
// screen of the practice world's room, and from a keystroke to its echo
// painted in the backing image.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

#include "frontend/main_window.h"
#include "frontend/qt_platform.h"
#include "input/user_input.h"
#include "settings/session_config.h"
#include "settings/session_settings.h"
#include "settings/session_store.h"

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

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
