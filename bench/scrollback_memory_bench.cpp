// What a long scrollback costs before it fills: the resident memory of the
// whole process after sizing the terminal with a million lines of
// scrollback and receiving 2 KB, and the time the sizing takes. A program of
// its own, so that nothing else has touched the memory it reports.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench_sinks.h"
#include "platform/platform.h"
#include "platform/windowless_platform.h"
#include "settings/session_config.h"
#include "terminal/terminal.h"

namespace zelbar {
namespace {

double resident_megabytes() {
  long pages = 0, resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(statm);
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_MillionLineScrollback(benchmark::State& state) {
  PollLoop loop;
  WindowlessPlatform platform(loop);
  SessionConfig config;
  QuietTerminalHost host;
  std::string text;
  while (text.size() < 2048) text += "You see a small hobbit here, smoking a pipe.\r\n";
  double resident = 0;
  for (auto _ : state) {
    auto terminal = std::make_unique<Terminal>(platform, config, host);
    terminal->terminal_resize(24, 80, 1000000);
    terminal->terminal_flush(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    state.PauseTiming();
    resident = resident_megabytes();
    terminal.reset();
    state.ResumeTiming();
  }
  state.counters["rss_MB"] = resident;
}
BENCHMARK(BM_MillionLineScrollback)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zelbar
