// "#map" lists, trims, clears or extends the automap; "#retrace" walks it back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "defs/text_utils.h"
#include "logs/log_commands.h"
#include "engine/engine.h"
#include "logs/logs.h"
#include "logs/speedwalk.h"

namespace zelbar {

namespace {

// A decimal integer after optional spaces and a sign; 0 when there is none.
std::int32_t leading_integer(const char* text) {
  long value = std::strtol(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

void list_map(Logs& logs) {
  Engine& engine = logs.engine();
  Automap& map = logs.automap();
  if (map.empty()) {
    engine.screen_print("#map empty\n");
    return;
  }
  engine.screen_write("#map: " + map.runs() + "\r\n");
}

}  // namespace

void command_map(Logs& logs, std::string_view argument) {
  const char* text = skip_space_chars(argument.data());
  if (!*text) {
    list_map(logs);
  } else if (*text == '-') {
    map_retrace(logs, leading_integer(text + 1), false);
  } else {
    // Anything that is not a walk is ignored without a word.
    try_speedwalk(logs, text, true, true);
  }
}

void command_retrace(Logs& logs, std::string_view argument) { map_retrace(logs, leading_integer(argument.data()), true); }

}  // namespace zelbar
