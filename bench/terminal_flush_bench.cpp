// terminal_flush throughput into the cells, no painting: plain text with
// line feeds, dense colour changes, cursor-motion heavy output, UTF-8 MUD
// text and 256-colour output; and the memory a cell takes.
#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <string>

#include "bench_sinks.h"
#include "text_workloads.h"
#include "platform/platform.h"
#include "platform/windowless_platform.h"
#include "settings/session_config.h"
#include "terminal/terminal.h"

namespace zelbar {
namespace {

std::string cursor_motion_text() {
  std::mt19937 random(3);
  std::string text;
  while (text.size() < (1 << 20)) {
    text += "\x1b[" + std::to_string(1 + random() % 24) + ";" + std::to_string(1 + random() % 70) + "H";
    text += "status";
    text += "\x1b[" + std::to_string(1 + random() % 5) + (random() % 2 ? "A" : "B");
    text += "\x1b[K\b\b42";
  }
  return text;
}

// MUD lines in UTF-8 where a fifth of the characters are not ASCII: accented
// Latin, Cyrillic, a few symbols, now and then a colour.
std::string utf8_mud_text() {
  static const char* const kWide[] = {"\xC3\xA9", "\xC3\xB6", "\xC3\xA5", "\xD0\xBF", "\xD1\x80",
                                      "\xD0\xB8", "\xE2\x9C\x93", "\xE2\x80\x94"};
  std::mt19937 random(4);
  std::string text;
  while (text.size() < (1 << 20)) {
    if (random() % 4 == 0) text += "\x1b[1;3" + std::to_string(1 + random() % 6) + "m";
    const int length = 20 + static_cast<int>(random() % 55);
    for (int i = 0; i < length; ++i) {
      if (random() % 5 == 0) text += kWide[random() % 8];
      else text.push_back(i % 6 == 5 ? ' ' : static_cast<char>('a' + random() % 26));
    }
    text += "\x1b[0m\r\n";
  }
  return text;
}

std::string colour256_text() {
  std::mt19937 random(5);
  std::string text;
  while (text.size() < (1 << 20)) {
    for (int column = 0; column < 76;) {
      text += "\x1b[38;5;" + std::to_string(random() % 256) + ";48;5;" + std::to_string(random() % 256) + "m";
      const int run = 2 + static_cast<int>(random() % 4);
      for (int i = 0; i < run; ++i) text.push_back(static_cast<char>('A' + random() % 26));
      column += run;
    }
    text += "\x1b[0m\r\n";
  }
  return text;
}

void run_flush(benchmark::State& state, const std::string& text, const char* character_set = "Latin-1") {
  // Nothing is drawn: a window would be measured too.
  PollLoop loop;
  WindowlessPlatform platform(loop);
  SessionConfig config;
  config.CharacterSet = character_set;
  QuietTerminalHost host;
  // At a fixed alignment: where the stack puts it otherwise moves its hot
  // members across cache lines from one build to the next, by about 5 %.
  alignas(64) Terminal terminal(platform, config, host);
  terminal.terminal_resize(24, 80, 200);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (auto _ : state) {
    // The engine hands over its 2048-byte screen buffer at a time.
    for (std::size_t at = 0; at < text.size(); at += 2048)
      terminal.terminal_flush(bytes + at, std::min<std::size_t>(2048, text.size() - at));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  // The screen state's memory per cell (the row store holds cols + 1 per
  // row), and what the table of extended colours and marks took.
  state.counters["bytes_per_cell"] = sizeof(Cell);
  state.counters["extras_bytes"] = static_cast<double>(terminal.cell_extras().memory());
}

void BM_FlushPlainText(benchmark::State& state) { run_flush(state, plain_text()); }
void BM_FlushDenseColour(benchmark::State& state) { run_flush(state, dense_colour_text()); }
void BM_FlushCursorMotion(benchmark::State& state) { run_flush(state, cursor_motion_text()); }
void BM_FlushUtf8MudText(benchmark::State& state) { run_flush(state, utf8_mud_text(), "UTF-8"); }
void BM_Flush256Colour(benchmark::State& state) { run_flush(state, colour256_text()); }

BENCHMARK(BM_FlushPlainText);
BENCHMARK(BM_FlushDenseColour);
BENCHMARK(BM_FlushCursorMotion);
BENCHMARK(BM_FlushUtf8MudText);
BENCHMARK(BM_Flush256Colour);

}  // namespace
}  // namespace zelbar
