// "#history": lists the history or runs one of its lines again.
#include <cinttypes>
#include <climits>

#include "defs/engine_error.h"
#include "defs/text_utils.h"
#include "input/input_commands.h"
#include "input/user_input.h"
#include "engine/engine.h"
#include "eval/evaluate.h"
#include "input/history.h"
#include "input/history_ring.h"

namespace zelbar {

namespace {

// Recalls may run "#history" again; this many nested ones are refused.
constexpr int kHistoryDepthLimit = 128;

// An optional sign and decimal digits; 0 when the text does not begin with a number.
std::int32_t leading_signed_number(const char* text) {
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  std::int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    if (value > INT32_MAX) value = INT32_MAX;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

// The argument as a number; false after the message when it is none.
bool history_argument(UserInput& input, char* text, std::int32_t& n) {
  Engine& engine = input.engine();
  if (*text != '(') {
    n = leading_signed_number(text);
    return true;
  }
  char* cursor = text + 1;
  if (evaluate_to_number(engine, n, cursor) == 1) return true;
  engine.screen_print("#history: \r\n");
  engine.set_error(kErrorNumericExpected);
  engine.report_error();
  return false;
}

}  // namespace

void command_history(UserInput& input, char* argument) {
  Engine& engine = input.engine();
  char* text = skip_space_chars(argument);
  if (engine.history_depth() >= kHistoryDepthLimit) {
    engine.set_error(kErrorHistoryTooDeep);
    engine.report_error();
    return;
  }
  engine.set_history_depth(engine.history_depth() + 1);
  std::int32_t n = 0;
  if (!history_argument(input, text, n)) return;
  if (n < 1)
    history_list(input, n == INT32_MIN ? INT32_MAX : -n);
  else
    history_run(input, n);
}

}  // namespace zelbar
