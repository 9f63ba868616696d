// "#file", "#save" and "#load".
#include <string>

#include "deffile/definitions_file.h"
#include "defs/text_utils.h"
#include "engine/engine.h"
#include "input/user_input.h"
#include "input/key_binding_commands.h"

namespace zelbar {

namespace {

// Resolves a name given to "#save" or "#load" and says where it leads.
void use_named_file(Engine& engine, const char* name) {
  engine.resolve_definitions_path(name);
  if (engine.option(kOptionInfo)) engine.print_message("#save-file set to `%s'\r\n", engine.definitions_path().c_str());
}

}  // namespace

void command_file(Engine& engine, UserInput& /*input*/, char* argument) {
  char* p = skip_space_chars(argument);
  // Spaces after the "=" are skipped, and an empty name is passed on as well. Which message
  // follows depends on whether a path is left afterwards, not on what was typed.
  if (*p == '=') {
    engine.resolve_definitions_path(skip_space_chars(p + 1));
    if (!engine.option(kOptionInfo)) return;
    if (engine.definitions_path().empty())
      engine.screen_print("#save-file is now undefined.\r\n");
    else
      engine.print_message("#save-file set to `%s'\r\n", engine.definitions_path().c_str());
    return;
  }
  if (engine.definitions_path().empty())
    engine.screen_print("#save-file not defined.\r\n");
  else
    engine.set_show_buffer("#file =" + engine.definitions_path());
}

void command_save(Engine& engine, UserInput& input, char* argument) {
  char* name = skip_space_chars(argument);
  if (*name) {
    use_named_file(engine, name);
    if (engine.definitions_path().empty()) return;
  } else if (engine.definitions_path().empty()) {
    engine.screen_print("#save-file not defined.\r\n");
  }
  // Only success is announced here, because save_definitions prints its own message before each
  // return of -1.
  if (save_definitions(engine, input) == 1 && engine.option(kOptionInfo)) engine.screen_print("#settings saved to file.\r\n");
}

void command_load(Engine& engine, UserInput& input, char* argument) {
  char* name = skip_space_chars(argument);
  if (*name) {
    use_named_file(engine, name);
  } else if (engine.definitions_path().empty()) {
    engine.screen_print("#save-file not defined.\r\n");
    return;
  }
  // Loading turns the info option off before it runs the file, so the message on success appears
  // only if the file turns it on again.
  int result = load_definitions(engine, input);
  // By now the old definitions are cleared and part of the file may have run. Bindings are not
  // cleared by a load, so they are put back here separately. A result of 0 needs nothing:
  // load_definitions has said why and changed no definitions.
  if (result < 0) {
    reset_key_bindings(input);
    engine.set_mem(1048576);
    engine.screen_print("#emergency loaded default settings.\r\n");
  } else if (result == 1 && engine.option(kOptionInfo)) {
    engine.screen_print("#settings loaded from file.\r\n");
  }
}

}  // namespace zelbar
