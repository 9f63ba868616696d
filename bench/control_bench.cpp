// The control paths: the timer tick with many armed labels and nothing due
// (one comparison), arming labels into a long ordered list, firing a burst
// of due labels, and the loops "#for" and "#while" at their 10000-run limit.
#include <benchmark/benchmark.h>

#include <string>

#include "client/client.h"
#include "engine/delayed_labels.h"
#include "bench_sinks.h"
#include "support/recording_platform.h"

namespace {

using namespace zelbar;


// A client with a counting screen and connection, driven by typed commands under a clock that the
// benchmarks set by hand. Labels enter through arm(), and a later tick() fires those that are due.
// The platform and both sinks are declared before client, so they exist when it is built and
// outlive it.
struct Rig {
  Rig() : client(platform, config()) {
    platform.now = 1000000000;
    client.set_screen_sink(&screen);
    client.set_connection(&connection);
    client.start(false);
    client.engine().options().set(kOptionInfo, false);
  }
  // Static because the constructor's initializer list calls it to build client.
  static SessionConfig config() {
    SessionConfig c = session_config_defaults(SettingsLocations{"/tmp/", ""});
    c.WendleConfig.clear();
    c.WendleExit = 0;
    return c;
  }
  void type(std::string line) { client.type_line(line); }
  void arm(int count, int first_delay) {
    // Delays cycle through 97 values, so labels are not armed in order of due time: with
    // first_delay 100, label 96 waits 196 and label 97 waits 100 again.
    for (int i = 0; i < count; ++i)
      type("#in l" + std::to_string(i) + " (" + std::to_string(first_delay + i % 97) + ") say " + std::to_string(i));
  }

  testing::RecordingPlatform platform;
  CountingScreen screen;
  CountingConnection connection;
  Client client;
};

void BM_TickWithNothingDue(benchmark::State& state) {
  Rig rig;
  rig.arm(static_cast<int>(state.range(0)), 100);
  // Nothing here moves platform.now and the shortest delay is 100, so the labels stay armed.
  for (auto _ : state) rig.client.tick();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TickWithNothingDue)->Arg(10)->Arg(1000);

void BM_ArmLabels(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Rig rig;
    state.ResumeTiming();
    rig.arm(static_cast<int>(state.range(0)), 100);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ArmLabels)->Arg(100)->Arg(1000);

void BM_FireBurst(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Rig rig;
    rig.arm(static_cast<int>(state.range(0)), 1);
    // The longest delay is 1 + 96 = 97, so a step of 200 makes the whole burst due for one tick.
    rig.platform.now += 200;
    state.ResumeTiming();
    rig.client.tick();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FireBurst)->Arg(1000);

void BM_LoopLimit(benchmark::State& state) {
  Rig rig;
  const char* line = state.range(0) ? "#while (1) #(@-1++)" : "#for (@0=0|1|@0++) #(@-1++)";
  for (auto _ : state) rig.type(line);
  // One typed line counts as 10000 items, so the rate is per loop run.
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_LoopLimit)->Arg(0)->Arg(1);

}  // namespace
