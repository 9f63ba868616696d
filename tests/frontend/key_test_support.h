// Building key events and recording what the keys do to the window.
#pragma once

#include <string>
#include <vector>

#include "frontend/key_event.h"
#include "frontend/key_translator.h"

namespace zelbar::testing {

// A key press in the Windows numbering, refined by chained calls.
struct Key {
  KeyEvent event;
  explicit Key(int vk) { event.virtual_key = vk; }
  Key& shift() { event.shift = true; return *this; }
  Key& ctrl() { event.ctrl = true; return *this; }
  // Alt sets two fields, alt and alt_flag. right_alt() sets these as well as its own mark and the
  // extended flag, so left Alt is Alt without those last two.
  Key& alt() { event.alt = event.alt_flag = true; return *this; }
  Key& right_alt() { event.alt = event.alt_flag = event.right_alt = true; event.extended = true; return *this; }
  Key& extended() { event.extended = true; return *this; }
  Key& num_lock() { event.num_lock = true; return *this; }
  Key& caps_lock() { event.caps_lock = true; return *this; }
  Key& text(std::string t) { event.text = std::move(t); return *this; }
  // A release also has previous_down set, as Windows reports for a key going up. repeated() sets
  // previous_down alone, which is what tells a held key's repeat from its first press.
  Key& released() { event.released = true; event.previous_down = true; return *this; }
  Key& repeated() { event.previous_down = true; return *this; }
  Key& state_unknown() { event.state_known = false; return *this; }
  // Lets a whole chain be passed where a KeyEvent is expected; the event is copied out, so a
  // temporary Key may end with the expression.
  operator KeyEvent() const { return event; }
};

class RecordingKeyActions : public KeyActions {
 public:
  // Counted apart from the actions list, so a test can compare that list exactly without these two
  // calls getting in the way.
  void note_key_since_update() override { ++keys_since_update; }
  void cancel_paste() override { ++paste_cancels; }
  void scroll_half_page(bool up) override { actions.push_back(up ? "scroll up" : "scroll down"); }
  void paste() override { actions.push_back("paste"); }
  void toggle_app_keypad() override { actions.push_back("toggle keypad"); }
  void open_system_menu() override { actions.push_back("menu"); }
  void compose_failed_beep() override { actions.push_back("beep"); }

  int keys_since_update = 0;
  int paste_cancels = 0;
  std::vector<std::string> actions;
};

}  // namespace zelbar::testing
