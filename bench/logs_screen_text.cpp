// The terminal hands the logs one displayed byte at a time: the cost per byte
// of the capture and movie, straight to the file and through the delay ring.
#include <benchmark/benchmark.h>

#include <string>

#include "client/client.h"
#include "engine/parser.h"
#include "logs/logs.h"
#include "support/recording_platform.h"

namespace {

using namespace zelbar;

struct Rig {
  Rig(std::int32_t ring, bool movie) : client(platform, config()) {
    client.start(false);
    client.engine().options().set(kOptionInfo, false);
    set_buffer_size(client.logs(), ring);
    std::string capture = "#capture /dev/null";
    run_typed_line(client.engine(), capture.data());
    if (movie) {
      std::string line = "#movie /dev/null";
      run_typed_line(client.engine(), line.data());
    }
  }
  static SessionConfig config() {
    SessionConfig c = session_config_defaults(SettingsLocations{"/tmp/", ""});
    c.WendleConfig.clear();
    c.WendleExit = 0;
    return c;
  }
  testing::RecordingPlatform platform;
  Client client;
};

// A screenful of server text, logged byte by byte as the terminal does.
void log_screenful(benchmark::State& state, std::int32_t ring, bool movie) {
  Rig rig(ring, movie);
  ScreenLogs& logs = rig.client.logs().screen();
  std::string line(79, 'x');
  line += '\n';
  std::string screen;
  for (int i = 0; i < 24; ++i) screen += line;
  for (auto _ : state) {
    for (unsigned char b : screen) logs.log_screen_text(&b, 1, b == '\n');
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(screen.size()));
}

void BM_CaptureDirect(benchmark::State& state) { log_screenful(state, 0, false); }
void BM_CaptureThroughRing(benchmark::State& state) { log_screenful(state, 65536, false); }
void BM_CaptureAndMovieThroughRing(benchmark::State& state) { log_screenful(state, 65536, true); }
BENCHMARK(BM_CaptureDirect);
BENCHMARK(BM_CaptureThroughRing);
BENCHMARK(BM_CaptureAndMovieThroughRing);

}  // namespace
