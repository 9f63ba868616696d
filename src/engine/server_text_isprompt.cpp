// "#isprompt": in the body of a prompt action, says how much of the
// candidate line is the prompt.
#include "defs/engine_error.h"
#include "defs/text_utils.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/pending_subsystems.h"
#include "engine/server_text.h"

namespace zelbar {

void command_isprompt(Engine& engine, char* argument) {
  char* p = skip_space_chars(argument);
  if (*p != '(') return;
  char* cursor = p + 1;
  engine.engine_error() = kErrorNone;
  std::int32_t value = evaluate_to_number(engine, cursor);
  if (engine.engine_error() == kErrorNone && *cursor != ')') engine.engine_error() = kErrorMissingRightParen;
  if (engine.engine_error() != kErrorNone) {
    engine.screen_print("#isprompt: ");
    engine.report_error();
    return;
  }
  set_isprompt(engine, value);
}

}  // namespace zelbar
