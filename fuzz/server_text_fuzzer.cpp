// Patterns, markers and server text from arbitrary bytes. The first byte
// picks the target:
//  - the pattern matcher and one marker, on "pattern NUL text";
//  - the engine: each input line that starts with "#" defines an action,
//    prompt, marker or alias (no other command, and no "#" in the rest, so
//    no body can run a program or touch a file); every other line is a block
//    of server text, CR LF and prompts included.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "defs/markers.h"
#include "defs/patterns.h"
#include "client/client.h"
#include "engine/word_delimiters.h"
#include "support/recording_platform.h"

namespace {

using namespace zelbar;

class NullScreen : public ScreenSink {
 public:
  void terminal_flush(const unsigned char*, std::size_t) override {}
};

void check_offsets(const MatchOffsets& m, std::int32_t length) {
  for (int i = 0; i < 10; ++i) {
    if (m.first[i] < 0 || m.last[i] < 0 || m.first[i] > length || m.last[i] > length) __builtin_trap();
  }
}

void fuzz_patterns(std::string_view input, bool anchored, std::string_view delimiters) {
  std::size_t cut = input.find('\0');
  if (cut == std::string_view::npos) cut = input.size();
  std::string pattern(input.substr(0, cut));
  std::string text(cut < input.size() ? input.substr(cut + 1) : std::string_view());
  std::int32_t length = static_cast<std::int32_t>(text.size());
  MatchOffsets m;
  PlainPattern plain(pattern);
  if (plain.match(text.data(), length, delimiters, m) == PatternOutcome::Match) check_offsets(m, length);

  Markers markers;
  markers.insert(std::make_unique<MarkerNode>(pattern, anchored, make_attribute(1, 4, kAttributeBold)), 0);
  markers.insert(std::make_unique<MarkerNode>("a", false, make_attribute(2, 16)), 0);
  DynContext context;
  DynString result(context);
  if (!markers.apply(result, text.data(), length, delimiters)) __builtin_trap();
  // Marking only inserts sequences: the text stays, in order.
  std::string_view out = result.view();
  std::size_t at = 0;
  for (char c : text) {
    at = out.find(c, at);
    if (at == std::string_view::npos) __builtin_trap();
    ++at;
  }
  parse_attribute(pattern);
}

bool allowed_command(std::string_view line) {
  for (std::string_view word : {"#action ", "#prompt ", "#mark ", "#alias ", "#action", "#prompt", "#mark"})
    if (line.substr(0, word.size()) == word) return true;
  return false;
}

void fuzz_engine(std::string_view input, int width) {
  testing::RecordingPlatform platform;
  SessionConfig config;
  Client client(platform, config);
  NullScreen screen;
  client.set_screen_sink(&screen);
  Engine& engine = client.engine();
  engine.set_mem(65536);
  engine.set_terminal_width(width);
  engine.options().set(kOptionInfo, false);
  while (!input.empty()) {
    std::size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    if (!line.empty() && line[0] == '#') {
      if (!allowed_command(line)) continue;
      std::string text(line.substr(0, 1));
      for (char c : line.substr(1))
        if (c != '#') text += c;
      client.type_line(text);
    } else {
      std::string block(line);
      for (char& c : block)
        if (c == '\x01') c = '\n';  // lines inside one block
      client.receive(block);
    }
    client.flush_screen();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string_view delimiters = (data[0] & 2) ? WordDelimiters::kProgramSet : WordDelimiters::kNormalSet;
  if (data[0] & 1)
    fuzz_patterns(input, data[0] & 4, delimiters);
  else
    fuzz_engine(input, 8 + (data[0] >> 3));
  return 0;
}
