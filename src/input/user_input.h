// Everything between the keyboard and the engine: the input line and its two
// disciplines, the history, the completion words and the key bindings. The
// engine owns one and reaches it through Engine::input().
#pragma once

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "input/history_ring.h"
#include "input/word_ring.h"

namespace zelbar {

class UserInput : public InputLineHooks {
 public:
  explicit UserInput(Engine& engine);
  UserInput(const UserInput&) = delete;
  UserInput& operator=(const UserInput&) = delete;

  HistoryRing& history() { return history_; }
  WordRing& words() { return words_; }

  // The texts that frame the echo of a key binding's command ("#hilite").
  void set_input_highlighting(std::string on, std::string off) {
    highlight_on_ = std::move(on);
    highlight_off_ = std::move(off);
  }
  const std::string& highlight_on() const { return highlight_on_; }
  const std::string& highlight_off() const { return highlight_off_; }

  // InputLineHooks
  void hide_input_line() override {}
  void show_input_line() override {}
  void offer_line(std::string_view) override {}

 private:
  Engine& engine_;
  HistoryRing history_;
  WordRing words_;
  std::string highlight_on_;
  std::string highlight_off_;
};

}  // namespace zelbar
