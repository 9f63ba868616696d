// The window on the offscreen platform: from nothing to a painted first
// screen of the practice world's room, and from a keystroke to its echo
// painted in the backing image.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <filesystem>
#include <memory>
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

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
