/*
 * Connects the input line with the terminal, the configured discipline and the engine's offers of
 * a new line, holding an offer back while a typed line runs.
 */
#include "input/user_input.h"

#include "input/input_terminal.h"

namespace zelbar {

UserInput::UserInput(Engine& engine)
    : engine_(engine), line_(engine), local_(engine, *this), passthrough_(engine, line_) {}

void UserInput::set_terminal(InputTerminal* terminal) {
  terminal_ = terminal;
  line_.set_terminal(terminal);
}

void UserInput::select_configured_discipline() {
  if (engine_.config().LdiscTerm != 0)
    select_local_discipline();
  else
    select_passthrough_discipline();
}

void UserInput::paste_clipboard() {
  if (terminal_) terminal_->paste_clipboard();
}

void UserInput::offer_line(std::string_view line) {
  std::string_view fitting = line.substr(0, InputLine::kMaxLength);
  if (typed_line_depth_ > 0) {
    // A later offer replaces an earlier one that is still waiting.
    offered_line_ = std::string(fitting);
    return;
  }
  line_.replace(fitting);
}

void UserInput::end_typed_line() {
  // Typed lines can nest; only the outermost end delivers the offer, so two begins need two ends.
  if (--typed_line_depth_ > 0 || !offered_line_) return;
  std::string line = std::move(*offered_line_);
  offered_line_.reset();
  line_.replace(line);
}

// A hidden line is not on the screen, so there is nothing to go back into.
void UserInput::restore_cursor_after_flush() {
  if (line_.hidden() || line_.cursor_offset() == 0 || !terminal_) return;
  terminal_->terminal_move_cursor(line_.cursor_cells());
}

}  // namespace zelbar
