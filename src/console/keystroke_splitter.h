// zelbar-cli reads its terminal in chunks that may hold several keys (typed
// ahead, pasted) or a part of one. The splitter cuts them into keystrokes as
// the window's keyboard translation would deliver them: an escape sequence
// whole, every other byte on its own. A sequence cut by the end of a chunk
// waits for the next one; if none comes soon, what was held is a keystroke
// of its own (the Escape key itself).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelbar {

class KeystrokeSplitter {
 public:
  std::vector<std::string> feed(std::string_view bytes);
  bool holding() const { return !held_.empty(); }
  // Gives up waiting for the rest of a sequence.
  std::string expire();

 private:
  // The length of the keystroke at the start of `bytes`, or 0 when it is an
  // escape sequence still unfinished.
  static std::size_t keystroke_length(std::string_view bytes);
  std::string held_;
};

}  // namespace zelbar
