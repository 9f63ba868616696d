// Fills a KeyEvent in the Windows numbering from a QKeyEvent. The lock
// states are not reported with key events, so the reader keeps what the
// keys themselves reveal (keypad keys show Num Lock, letters show Caps Lock),
// and it tracks the right Alt key.
#pragma once

#include <optional>

#include "frontend/key_event.h"

class QKeyEvent;

namespace zelbar {

class QtKeyReader {
 public:
  // Nothing for events the translation never sees (the auto-repeat
  // releases between repeated presses).
  std::optional<KeyEvent> read(const QKeyEvent& event);

 private:
  bool num_lock_ = false;
  bool caps_lock_ = false;
  bool right_alt_down_ = false;
};

}  // namespace zelbar
