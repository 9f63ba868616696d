// Feeds arbitrary text to the evaluator, the substitutions and the argument
// reader. The first byte picks the entry point and the command separator;
// the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/client.h"
#include "engine/substitution.h"
#include "eval/evaluate.h"
#include "eval/text_argument.h"
#include "support/recording_platform.h"

namespace {

using namespace zelbar;

class NullScreen : public ScreenSink {
 public:
  void terminal_flush(const unsigned char*, std::size_t) override {}
};

void run(Engine& engine, unsigned selector, std::string& text) {
  const char* cursor = text.c_str();
  DynString result(engine.strings());
  std::int32_t number = 0;
  switch (selector % 6) {
    case 0: evaluate_to_string(engine, result, cursor); break;
    case 1: evaluate_to_number(engine, number, cursor); break;
    case 2: evaluate_only(engine, cursor); break;
    case 3: substitute_params(engine, result, text.c_str()); break;
    case 4: substitute_vars(engine, result, text.c_str()); break;
    default: {
      TextArgument argument;
      read_text_argument(engine, text.data(), result, "fuzz", true, argument);
      break;
    }
  }
  // The cursor must stay inside the text.
  if (cursor < text.c_str() || cursor > text.c_str() + text.size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  testing::RecordingPlatform platform;
  SessionConfig config;
  Client client(platform, config);
  NullScreen screen;
  client.set_screen_sink(&screen);
  Engine& engine = client.engine();
  engine.set_mem(65536);  // keeps string repetition small
  static constexpr char kSeparators[] = {'|', ';', '~'};
  engine.set_separator(kSeparators[(data[0] >> 4) % 3]);
  if (data[0] & 0x08) engine.options().set(kOptionDebug, true);
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  run(engine, data[0], text);
  // A second evaluation on the same engine sees what the first left behind.
  std::string again(reinterpret_cast<const char*>(data + 1), size - 1);
  run(engine, data[0] + 1, again);
  return 0;
}
