// "#reset": empties one definition list, or all of them.
#include <cstring>

#include "defs/actions.h"
#include "defs/aliases.h"
#include "defs/markers.h"
#include "defs/text_utils.h"
#include "engine/commands.h"
#include "engine/delayed_labels.h"
#include "engine/engine.h"
#include "defs/variables.h"

namespace zelbar {

namespace {

using Reset = void (*)(Engine&);

void reset_delayed_labels(Engine& engine) { engine.delayed_labels().clear(); }
void reset_variables(Engine& engine) { engine.variables().reset(); }
void reset_aliases(Engine& engine) { engine.aliases().clear(); }
void reset_actions(Engine& engine) { engine.actions().actions().clear(); }
void reset_prompts(Engine& engine) { engine.actions().prompts().clear(); }
void reset_markers(Engine& engine) { engine.markers().clear(); }
// Unlike the other lists, the key bindings are not left empty: the defaults are loaded again.
void reset_key_bindings(Engine& engine) { engine.hooks().load_default_bindings(); }

struct ResetRow {
  const char* name;
  Reset reset;
};

// The order matters: "all" resets the lists in this order.
constexpr ResetRow kResets[] = {
    {"alias", reset_aliases}, {"action", reset_actions},         {"bind", reset_key_bindings},
    {"in", reset_delayed_labels}, {"at", reset_delayed_labels}, {"mark", reset_markers},
    {"prompt", reset_prompts},    {"var", reset_variables},
};

}  // namespace

void command_reset(Engine& engine, std::string_view argument) {
  const char* name = skip_space_chars(argument.data());
  if (!*name) {
    engine.screen_print("#reset: must specify one of:\r\n");
    engine.screen_print(" alias, action, bind, in (or at), mark, prompt, var, all.\r\n");
    return;
  }
  bool all = std::strcmp(name, "all") == 0;
  for (const ResetRow& row : kResets) {
    // "all" empties the delayed labels once, under "in".
    if (all ? std::strcmp(row.name, "at") != 0 : std::strcmp(row.name, name) == 0) row.reset(engine);
  }
  // GMCP actions have no list name of their own (the usage text is fixed),
  // but "all" means every definition a file can hold.
  if (all) engine.actions().gmcp_actions().clear();
}

}  // namespace zelbar
