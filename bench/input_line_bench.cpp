// The keystroke paths of the input line: typing and editing in the middle
// of a long line, a paste arriving in pieces, word completion over a full
// word ring, and a keypad key dispatched through the bindings.
#include <benchmark/benchmark.h>

#include <string>

#include "client/client.h"
#include "input/history.h"
#include "input/user_input.h"
#include "bench_sinks.h"
#include "support/recording_platform.h"

namespace {

using namespace zelbar;


struct Rig {
  Rig() : client(platform, config()) {
    client.set_screen_sink(&screen);
    client.set_connection(&connection);
    client.start(false);
    client.engine().options().set(kOptionKeyecho, false);
    input().select_configured_discipline();
  }
  static SessionConfig config() {
    SessionConfig c = session_config_defaults(SettingsLocations{"/tmp/", ""});
    c.WendleConfig.clear();
    c.WendleExit = 0;
    return c;
  }
  UserInput& input() { return client.input(); }
  void key(std::string_view bytes) {
    input().discipline_input(bytes);
    client.flush_screen();
  }
  testing::RecordingPlatform platform;
  CountingScreen screen;
  CountingConnection connection;
  Client client;
};

// Insert one character in the middle of a line of `range` characters, then
// take it out again with Backspace.
void BM_EditInTheMiddle(benchmark::State& state) {
  Rig rig;
  rig.key(std::string(static_cast<std::size_t>(state.range(0)), 'x'));
  for (int i = 0; i < state.range(0) / 2; ++i) rig.key("\x1b[D");
  for (auto _ : state) {
    rig.key("y");
    rig.key("\x7f");
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_EditInTheMiddle)->Arg(80)->Arg(1000)->Arg(4000);

// A paste of 255 bytes ending in Return: one call, one submitted line.
void BM_PasteALine(benchmark::State& state) {
  Rig rig;
  std::string paste(254, 'a');
  paste += '\r';
  for (auto _ : state) rig.key(paste);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(paste.size()));
}
BENCHMARK(BM_PasteALine);

// Tab over a ring of 511 words of which none completes the prefix: the walk
// visits every word.
void BM_CompleteWordFullRing(benchmark::State& state) {
  Rig rig;
  for (int i = 0; i < 600; ++i) rig.input().words().add("word" + std::to_string(i));
  rig.key("zz");
  for (auto _ : state) rig.key("\t");
}
BENCHMARK(BM_CompleteWordFullRing);

// A keypad key among the defaults and 200 more bindings.
void BM_DispatchKeypad(benchmark::State& state) {
  Rig rig;
  for (int i = 0; i < 200; ++i) {
    std::string line = "#bind K" + std::to_string(i) + " ^[[" + std::to_string(100 + i) + "~=x";
    run_typed_line(rig.client.engine(), line.data());
  }
  for (auto _ : state) rig.key("\x1bOy");
}
BENCHMARK(BM_DispatchKeypad);

}  // namespace
