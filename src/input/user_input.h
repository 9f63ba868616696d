// Everything between the keyboard and the engine: the input line and its two
// disciplines, the history, the completion words and the key bindings. The
// client owns one beside its engine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "defs/key_bindings.h"
#include "engine/engine.h"
#include "input/completion.h"
#include "input/history_ring.h"
#include "input/input_line.h"
#include "input/line_discipline.h"
#include "input/local_discipline.h"
#include "input/word_ring.h"

namespace zelbar {

class InputTerminal;

class UserInput : public InputLineHooks {
 public:
  explicit UserInput(Engine& engine);
  UserInput(const UserInput&) = delete;
  UserInput& operator=(const UserInput&) = delete;

  Engine& engine() { return engine_; }
  // The terminal the input line moves the cursor on; none: moves are dropped.
  void set_terminal(InputTerminal* terminal);

  // --- Keystrokes, pastes and terminal answers ---------------------------------------
  void discipline_input(const char* bytes, int count) { current_->discipline_input(bytes, count); }
  void discipline_input(std::string_view bytes) {
    discipline_input(bytes.data(), static_cast<int>(bytes.size()));
  }
  // The discipline the LdiscTerm setting chooses: called when a back-end has
  // finished its start-up.
  void select_configured_discipline();
  // The server's echo negotiation and the terminal's send/receive mode.
  void select_local_discipline() { current_ = &local_; }
  void select_passthrough_discipline() { current_ = &passthrough_; }
  bool local_discipline_current() const { return current_ == &local_; }

  // --- State the editing functions and the commands share ------------------------------
  InputLine& line() { return line_; }
  HistoryRing& history() { return history_; }
  WordRing& words() { return words_; }
  KeyBindings& bindings() { return bindings_; }
  CompletionState& completion() { return completion_; }
  void paste_clipboard();

  // The texts that frame the echo of a key binding's command ("#hilite").
  void set_input_highlighting(std::string on, std::string off) {
    highlight_on_ = std::move(on);
    highlight_off_ = std::move(off);
  }
  const std::string& highlight_on() const { return highlight_on_; }
  const std::string& highlight_off() const { return highlight_off_; }

  // A line offered while a typed line runs waits until its prompt is shown.
  void begin_typed_line() { ++typed_line_depth_; }
  void end_typed_line();

  // --- InputLineHooks ------------------------------------------------------------------
  void hide_input_line() override { line_.hide(); }
  void show_input_line() override { line_.show(); }
  void offer_line(std::string_view line) override;
  void restore_cursor_after_flush() override;

 private:
  Engine& engine_;
  InputTerminal* terminal_ = nullptr;
  InputLine line_;
  HistoryRing history_;
  WordRing words_;
  KeyBindings bindings_;
  CompletionState completion_;
  LocalDiscipline local_;
  PassthroughDiscipline passthrough_;
  LineDiscipline* current_ = &passthrough_;
  std::string highlight_on_;
  std::string highlight_off_;
  int typed_line_depth_ = 0;
  std::optional<std::string> offered_line_;
};

}  // namespace zelbar
