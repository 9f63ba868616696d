// "#isprompt": in the body of a prompt action, says how much of the
// candidate line is the prompt.
#include "defs/engine_error.h"
#include "defs/text_utils.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/server_text.h"
#include "eval/evaluate.h"

namespace zelbar {

void command_isprompt(Engine& engine, std::string_view argument) {
  const char* p = skip_space_chars(argument.data());
  if (*p != '(') return;
  std::int32_t value = 0;
  if (!evaluate_number_in_parens(engine, p, value)) {
    engine.screen_print("#isprompt: ");
    engine.report_error();
    return;
  }
  set_isprompt(engine, value);
}

}  // namespace zelbar
