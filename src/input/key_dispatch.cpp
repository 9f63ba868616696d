#include "input/key_dispatch.h"

#include <optional>
#include <string>

#include "defs/key_bindings.h"
#include "engine/engine.h"
#include "input/line_editor.h"
#include "input/user_input.h"

namespace zelbar {

void dispatch_key_sequence(UserInput& input, std::string_view keystroke) {
  if (keystroke.size() == 1 && keystroke[0] >= 0x20 && keystroke[0] <= 0x7E) return;
  KeyBindings& bindings = input.bindings();
  KeyBinding* binding = bindings.first_extending(keystroke);
  if (!binding) {
    bindings.set_last_function(kNoFunction);
    return;
  }
  if (binding->sequence.size() != keystroke.size()) return;
  // The command may change the bindings: run copies.
  int function = binding->function;
  std::optional<std::string> text = binding->text;
  call_binding_function(input, function, text);
  // Only now, so that the function still saw the previous key's function.
  bindings.set_last_function(function);
}

}  // namespace zelbar
