/*
 * Storing wraps from slot 127 to 0, overwriting the oldest line.
 */
#include "input/history_ring.h"

namespace zelbar {

void HistoryRing::store_line(std::string_view text) {
  slots_[next_] = std::string(text);
  next_ = wrap(next_ + 1);
}

}  // namespace zelbar
