// When the window repaints: at most once per frame while text streams in,
// at once after a keystroke, so that echo never waits for a frame.
#pragma once

#include <cstdint>

namespace zelbar {

class FramePacer {
 public:
  static constexpr int kFrameMs = 16;  // about 60 frames a second

  // Milliseconds to wait before the next repaint; 0: repaint now.
  int wait_ms(std::int64_t now_ms) const {
    if (urgent_ || now_ms - last_ms_ >= kFrameMs || now_ms < last_ms_) return 0;
    return static_cast<int>(kFrameMs - (now_ms - last_ms_));
  }
  void repainted(std::int64_t now_ms) {
    last_ms_ = now_ms;
    urgent_ = false;
  }
  // The user acted: the next repaint does not wait.
  void make_urgent() { urgent_ = true; }

 private:
  std::int64_t last_ms_ = -kFrameMs;
  bool urgent_ = false;
};

}  // namespace zelbar
