#include "frontend/frame_pacer.h"

#include <gtest/gtest.h>

namespace zelbar {
namespace {

// Repainted at 100 ms: later requests wait for the frame to end unless the
// user acted; a clock that went back never stalls the painting.
TEST(FramePacer, WaitsForTheFrameUnlessUrgent) {
  struct Case {
    std::int64_t now;
    bool urgent;
    int wait;
  } cases[] = {
      {100, false, 16}, {101, false, 15}, {115, false, 1}, {116, false, 0},
      {300, false, 0},  {101, true, 0},   {50, false, 0},
  };
  for (const Case& c : cases) {
    FramePacer pacer;
    pacer.repainted(100);
    if (c.urgent) pacer.make_urgent();
    EXPECT_EQ(pacer.wait_ms(c.now), c.wait) << c.now << (c.urgent ? " urgent" : "");
  }
}

TEST(FramePacer, FirstRepaintAndUrgencyEndWithARepaint) {
  FramePacer pacer;
  EXPECT_EQ(pacer.wait_ms(0), 0);
  pacer.repainted(0);
  pacer.make_urgent();
  EXPECT_EQ(pacer.wait_ms(1), 0);
  pacer.repainted(1);
  EXPECT_EQ(pacer.wait_ms(2), 15);
}

}  // namespace
}  // namespace zelbar
