// Operating system commands (ESC ] or 0x9D) as the parser reports them:
// window and icon titles, the palette entries and the character classes of
// word selection.
#include "terminal/terminal.h"

namespace zelbar {

void Terminal::osc(const OscCommand& command) {
  end_partial_character();
  switch (command.kind) {
    case OscCommand::Kind::RESET_PALETTE:
      platform_.window_reset_palette();
      terminal_invalidate_all();
      return;
    case OscCommand::Kind::SET_PALETTE:
      platform_.window_set_palette_entry(command.index, command.red, command.green, command.blue);
      terminal_invalidate_all();
      return;
    case OscCommand::Kind::WORD_CLASS:
      for (char c : command.text) word_class_[static_cast<unsigned char>(c)] = static_cast<std::int16_t>(command.number);
      return;
    case OscCommand::Kind::TEXT: break;
  }
  switch (command.number) {
    case 0:
      platform_.window_set_icon_title(command.text);
      platform_.window_set_title(command.text);
      break;
    case 1: platform_.window_set_icon_title(command.text); break;
    case 2:
    case 21: platform_.window_set_title(command.text); break;
    default: break;
  }
}

}  // namespace zelbar
