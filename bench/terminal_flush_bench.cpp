// terminal_flush throughput into the cells, no painting: plain text with
// line feeds, dense colour changes, and cursor-motion heavy output.
#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <string>

#include "platform/platform.h"
#include "platform/windowless_platform.h"
#include "settings/session_config.h"
#include "terminal/terminal.h"

namespace zelbar {
namespace {

// No log is open, as in most sessions.
class QuietHost : public TerminalHost {
 public:
  void send_typed(const unsigned char*, std::size_t) override {}
  void log_screen_text(const unsigned char*, std::size_t, bool) override {}
  bool screen_text_wanted() override { return false; }
  void terminal_width_changed(int) override {}
  void select_passthrough_discipline(bool) override {}
};

std::string plain_text() {
  std::mt19937 random(1);
  std::string text;
  while (text.size() < (1 << 20)) {
    const int length = 20 + static_cast<int>(random() % 60);
    for (int i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + random() % 26 - (i % 7 == 6 ? 65 : 0)));
    text += "\r\n";
  }
  return text;
}

std::string dense_colour_text() {
  std::mt19937 random(2);
  std::string text;
  while (text.size() < (1 << 20)) {
    for (int column = 0; column < 76;) {
      text += "\x1b[" + std::to_string(30 + random() % 8) + "m";
      const int run = 2 + static_cast<int>(random() % 4);
      for (int i = 0; i < run; ++i) text.push_back(static_cast<char>('A' + random() % 26));
      column += run;
    }
    text += "\x1b[0m\r\n";
  }
  return text;
}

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

void run_flush(benchmark::State& state, const std::string& text) {
  // Nothing is drawn: a window would be measured too.
  PollLoop loop;
  WindowlessPlatform platform(loop);
  SessionConfig config;
  QuietHost host;
  Terminal terminal(platform, config, host);
  terminal.terminal_resize(24, 80, 200);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (auto _ : state) {
    // The engine hands over its 2048-byte screen buffer at a time.
    for (std::size_t at = 0; at < text.size(); at += 2048)
      terminal.terminal_flush(bytes + at, std::min<std::size_t>(2048, text.size() - at));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_FlushPlainText(benchmark::State& state) { run_flush(state, plain_text()); }
void BM_FlushDenseColour(benchmark::State& state) { run_flush(state, dense_colour_text()); }
void BM_FlushCursorMotion(benchmark::State& state) { run_flush(state, cursor_motion_text()); }

BENCHMARK(BM_FlushPlainText);
BENCHMARK(BM_FlushDenseColour);
BENCHMARK(BM_FlushCursorMotion);

}  // namespace
}  // namespace zelbar
