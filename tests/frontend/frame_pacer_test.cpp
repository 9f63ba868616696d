#include "frontend/frame_pacer.h"

#include <gtest/gtest.h>

namespace zelbar {
namespace {

constexpr std::int64_t ms(double milliseconds) { return static_cast<std::int64_t>(milliseconds * 1000); }

// Repainted at 100 ms: later requests wait for the frame to end unless the
// user acted; a clock that went back never stalls the painting.
TEST(FramePacer, WaitsForTheFrameUnlessUrgent) {
  struct Case {
    std::int64_t now;
    bool urgent;
    int wait;
  } cases[] = {
      {ms(100), false, 16}, {ms(101), false, 15}, {ms(115), false, 1}, {ms(116), false, 0},
      {ms(300), false, 0},  {ms(101), true, 0},   {ms(50), false, 0},
      // Part of a millisecond left is a whole one to wait: never a frame early.
      {ms(100.5), false, 16}, {ms(115.9), false, 1},
  };
  for (const Case& c : cases) {
    FramePacer pacer;
    pacer.repainted(ms(100));
    if (c.urgent) pacer.make_urgent();
    EXPECT_EQ(pacer.wait_ms(c.now), c.wait) << c.now << (c.urgent ? " urgent" : "");
  }
}

// A paint of the window's own (the first one when it is shown) starts a
// frame as a repaint does, without taking a keystroke's urgency away.
TEST(FramePacer, OtherPaintsStartAFrameButKeepUrgency) {
  FramePacer pacer;
  pacer.painted(ms(50));
  EXPECT_EQ(pacer.wait_ms(ms(52)), 14);
  pacer.make_urgent();
  pacer.painted(ms(53));
  EXPECT_EQ(pacer.wait_ms(ms(54)), 0);
  pacer.repainted(ms(54));
  pacer.painted(ms(40));  // an older paint reported late moves nothing back
  EXPECT_EQ(pacer.wait_ms(ms(60)), 10);
}

TEST(FramePacer, FirstRepaintAndUrgencyEndWithARepaint) {
  FramePacer pacer;
  EXPECT_EQ(pacer.wait_ms(0), 0);
  pacer.repainted(0);
  pacer.make_urgent();
  EXPECT_EQ(pacer.wait_ms(ms(1)), 0);
  pacer.repainted(ms(1));
  EXPECT_EQ(pacer.wait_ms(ms(2)), 15);
}

}  // namespace
}  // namespace zelbar
