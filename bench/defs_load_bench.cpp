// Loading a definitions file of N definitions of one kind: the time per
// definition must stay flat as N grows (a load that walks what it already
// holds for each new line grows with N squared).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench_sinks.h"
#include "client/client.h"
#include "deffile/definitions_file.h"
#include "support/recording_platform.h"

namespace {

using namespace zelbar;

// A name that does not follow the order the file is read in, so sorted
// stores cannot always insert at one end.
std::string scrambled(int i) { return "n" + std::to_string((static_cast<unsigned>(i) * 2654435761u) % 1000003u) + "_" + std::to_string(i); }

std::string definition_line(int kind, int i) {
  std::string n = scrambled(i);
  switch (kind) {
    case 0: return "#action >+a" + n + " orc " + n + " arrives=kill " + n;
    case 1: return "#prompt >+p" + n + " hp " + n + ">=say " + n;
    case 2: return "#alias " + n + "=say " + n;
    case 3: return "#($" + n + " = \"" + n + "\")";
    case 4: return "#mark m" + n + "=bold red";
    default: return "#action orc " + n + " leaves=follow " + n;  // anonymous
  }
}

const char* const kKindNames[] = {"actions", "prompts", "aliases", "variables", "markers", "anonymous actions"};

struct Rig {
  Rig() : client(platform, config()) {
    client.set_screen_sink(&screen);
    client.set_connection(&connection);
    client.start(false);
  }
  static SessionConfig config() {
    SessionConfig c = session_config_defaults(SettingsLocations{"/tmp/", ""});
    c.WendleConfig.clear();
    c.WendleExit = 0;
    return c;
  }
  testing::RecordingPlatform platform;
  CountingScreen screen;
  CountingConnection connection;
  Client client;
};

std::string write_file(int kind, int count) {
  std::string path = "/tmp/zelbar-defs-bench-" + std::to_string(getpid()) + "-" + std::to_string(kind) + "-" +
                     std::to_string(count);
  std::ofstream out(path);
  out << "#savefile-version " << kDefinitionsFileVersion << "\n";
  for (int i = 0; i < count; ++i) out << definition_line(kind, i) << "\n";
  return path;
}

void BM_LoadDefinitions(benchmark::State& state) {
  int kind = static_cast<int>(state.range(0));
  int count = static_cast<int>(state.range(1));
  std::string path = write_file(kind, count);
  for (auto _ : state) {
    state.PauseTiming();
    auto rig = std::make_unique<Rig>();
    state.ResumeTiming();
    rig->client.type_line("#load " + path);
    state.PauseTiming();
    rig.reset();  // not part of the load
    state.ResumeTiming();
  }
  std::remove(path.c_str());
  state.SetLabel(kKindNames[kind]);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LoadDefinitions)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {5000, 40000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
