// Definitions that files of older versions relied on.
#include <string>

#include "deffile/definitions_file.h"
#include "engine/engine.h"
#include "engine/parser.h"
#include "defs/key_bindings.h"
#include "input/line_editor.h"
#include "input/user_input.h"

namespace zelbar {

namespace {

// The option commands that old files used as aliases; the order matters.
constexpr const char* kOptionAliasNames[] = {"compact", "debug", "echo", "info", "keyecho", "speedwalk", "wrap"};

void define_alias(Engine& engine, const std::string& name, std::string text) {
  engine.aliases().define(name, std::move(text));
}

// The default bindings of the keypad (named KP...) or of the editing keys.
void install_default_bindings(UserInput& input, bool keypad) {
  // The two calls made with keypad true and false split the table between them: a name beginning
  // with KP belongs to the first, every other name to the second.
  KeyBindings& bindings = input.bindings();
  for (const DefaultKeyBinding& d : kDefaultKeyBindings) {
    if ((d.name.substr(0, 2) == "KP") != keypad) continue;
    // The default takes the place of a binding of this name, even one the file has just set, since
    // the defaults are loaded after the file's lines have run.
    bindings.remove(d.name);
    ParsedEditingFunction parsed = parse_editing_function(d.action);
    // An action that names an editing function is bound to it with its argument; any other action
    // text is bound as a command to run.
    if (parsed.function > 0)
      bindings.insert(std::string(d.name), std::string(d.sequence), parsed.function, parsed.argument);
    else
      bindings.insert(std::string(d.name), std::string(d.sequence), kRunBoundCommand, std::string(d.action));
  }
}

}  // namespace

// The thresholds add up: version 0, which is also what a file without a version line gets, passes
// through all four blocks, while version 5 takes only the last.
void load_compatibility_defaults(Engine& engine, UserInput& input, int version) {
  if (version < 1) {
    install_default_bindings(input, true);
    engine.screen_print("#default keypad settings loaded\r\n");
  }
  if (version < 2) {
    install_default_bindings(input, false);
    engine.screen_print("#default editing keys settings loaded\r\n");
  }
  if (version < 5) {
    for (const char* name : kOptionAliasNames) {
      std::string n = name;
      // For "wrap" the text becomes {#if ($(1)=="on") #option +wrap; #else #if ($(1)=="off")
      // #option -wrap; #else #option wrap}.
      define_alias(engine, "#" + n,
                   "{#if ($(1)==\"on\") #option +" + n + "; #else #if ($(1)==\"off\") #option -" + n +
                       "; #else #option " + n + "}");
    }
    engine.print_message("#compatibility aliases loaded:\r\n\t%s\r\n",
                         "#compact, #debug, #echo, #info, #keyecho, #speedwalk, #wrap");
  }
  if (version < 6) {
    define_alias(engine, "#lines", "#setvar lines=$0");
    define_alias(engine, "#settimer", "#setvar timer=$0");
    // This also replaces a limit that the old file set itself.
    engine.set_mem(1048576);
    engine.print_message("#compatibility aliases loaded:\r\n\t%s\r\n", "#lines, #settimer");
    engine.screen_print("#max text/strings length set to 1048576 bytes\r\n\tuse `#setvar mem' to change it\r\n\r\n#wait...");
    engine.screen_print("ok\r\n");
  }
}

}  // namespace zelbar
