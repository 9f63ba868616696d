// When the window repaints: at most once per frame while text streams in,
// at once after a keystroke, so that echo never waits for a frame.
#pragma once

#include <algorithm>
#include <cstdint>

namespace zelbar {

class FramePacer {
 public:
  // About 60 frames a second. Kept in microseconds: whole milliseconds
  // would let two frames come up to a millisecond closer than this.
  static constexpr std::int64_t kFrameUs = 16000;

  // Milliseconds (rounded up) to wait before the next repaint; 0: repaint now.
  int wait_ms(std::int64_t now_us) const {
    if (urgent_ || now_us - last_us_ >= kFrameUs || now_us < last_us_) return 0;
    return static_cast<int>((kFrameUs - (now_us - last_us_) + 999) / 1000);
  }
  void repainted(std::int64_t now_us) {
    last_us_ = now_us;
    urgent_ = false;
  }
  // The window was painted for another reason (shown, uncovered): that
  // frame counts too, but a keystroke waiting for its echo still does not wait.
  void painted(std::int64_t now_us) { last_us_ = std::max(last_us_, now_us); }
  // The user acted: the next repaint does not wait.
  void make_urgent() { urgent_ = true; }
  bool urgent() const { return urgent_; }

 private:
  std::int64_t last_us_ = -kFrameUs;
  bool urgent_ = false;
};

}  // namespace zelbar
