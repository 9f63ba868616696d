// "#in" and "#at": creating, changing, deleting and showing delayed labels,
// and the time-of-day arithmetic of "#at".
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "engine/delayed_labels.h"
#include "engine/engine.h"
#include "support/client_fixture.h"

namespace zelbar::testing {
namespace {

// Drives the two label commands through typed lines and compares the exact screen text, the lines
// sent to the server and the stored nodes. Time moves only when a test changes platform.now, and a
// label fires only at the client->tick() that follows, so each test arms, advances the clock,
// ticks and then looks. Reading screen() or sent() also empties it, which is why some tests call
// screen() just to drop earlier output. The fixture pins the time zone and starts at 01:46:40, so
// the clock times in the messages can be worked out by hand.
constexpr std::int64_t kDay = 86400;
// 2001-09-09 00:00:00 UTC.
constexpr std::int64_t kMidnight = 1000000000 - 6400;

class DelayedLabelCommands : public ClientFixture {
 protected:
  // TZ must be set before tzset() reads it; otherwise the expected clock times would depend on the
  // machine's own zone.
  void SetUp() override {
    setenv("TZ", "UTC0", 1);
    tzset();
    platform.now = kMidnight + 6400;  // 01:46:40
  }
  // Moves the clock within the day that starts at kMidnight without ticking, so nothing fires
  // here. For example 23:59:50 gives kMidnight + 86390.
  void at_time_of_day(int hours, int minutes, int seconds) {
    platform.now = kMidnight + hours * 3600 + minutes * 60 + seconds;
  }
  // Seconds until the label fires, as its node holds it.
  std::int64_t remaining(const char* name) {
    // A missing label yields -999999, a number no case expects, so the comparison fails instead of
    // a null pointer being read.
    const DelayNode* node = engine().delayed_labels().find(name);
    return node ? node->due - platform.now : -999999;
  }
};

// A delay of 5 set at 01:46:40 is due at 01:46:45: the tick after four seconds does nothing and
// the one at the fifth fires. The label then stays listed with its old due time, so two seconds
// later its remaining delay reads -2.
TEST_F(DelayedLabelCommands, InCreatesFiresAndKeepsTheLabel) {
  type("#in x (5) say hi");
  EXPECT_EQ(screen(), "#new #at (01:46:45) #in (5) `x' say hi\r\n");
  platform.now += 4;
  client->tick();
  EXPECT_EQ(sent(), "");
  platform.now += 1;
  client->tick();
  EXPECT_EQ(screen(), "#now [say hi]\r\n[say hi]\r\n");
  EXPECT_EQ(sent(), "say hi\n");
  platform.now += 2;
  type("#in");
  EXPECT_EQ(screen(), "#the following delay label is defined:\r\n#at (01:46:45) #in (-2) `x' say hi\r\n");
}

TEST_F(DelayedLabelCommands, InChangesDeletesAndRefuses) {
  // The rows run in order on one client and build on each other. The second gives no command, so x
  // keeps "say hi"; the first (0) deletes x, which is why the second finds nothing to delete.
  // Refused lines leave no label behind, so only z and "a b" exist after the loop.
  struct Case {
    const char* line;
    const char* screen;
  } cases[] = {
      {"#in x (5) say hi", "#new #at (01:46:45) #in (5) `x' say hi\r\n"},
      {"#in x (10)", "#changed #at (01:46:50) #in (10) `x' say hi\r\n"},
      {"#in x (2*3)   look", "#changed #at (01:46:46) #in (6) `x' look\r\n"},
      {"#in x (0)", "#deleting delay label: x look\r\n"},
      {"#in x (0)", "#unknown delay label, cannot delete: `x'\r\n"},
      {"#in q (5)", "#cannot create delay label without a command.\r\n"},
      {"#in z (-1) cmd", "#new #at (01:46:39) #in (-1) `z' cmd\r\n"},
      {"#in nope", "#unknown delay label, cannot show: `nope'\r\n"},
      {"#in x 5 cmd", "#in: #error: missing left parenthesis.\r\n"},
      {"#in x (\"5\") cmd", "#in: #error: numeric value expected.\r\n"},
      {"#in x (5", "#in: #error: missing right parenthesis.\r\n"},
      {"#in a\\ b (5) x", "#new #at (01:46:45) #in (5) `a b' x\r\n"},
  };
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(screen(), c.screen) << c.line;
  }
  // A negative delay parks the label: it never fires until armed again.
  platform.now += 100;
  // Only "a b" was armed, so its command x is the one line sent; z, whose due time also lies in
  // the past, stays quiet.
  client->tick();
  EXPECT_EQ(sent(), "x\n");
  // Arming z again without a command reuses the stored "cmd".
  type("#in z (1)");
  platform.now += 1;
  client->tick();
  EXPECT_EQ(sent(), "cmd\n");
}

// Due times are 32-bit seconds: a delay that would wrap, or fall due after
// 2038, is refused instead of becoming a disabled label or a shorter delay.
TEST_F(DelayedLabelCommands, ADelayBeyondTheRangeIsRefused) {
  // The clock stands at 1000000000, so a delay of 2000000000 fits 32 bits by itself but its due
  // time of 3000000000 does not. The check thus has to cover the sum, and for an expression it
  // uses the evaluated result.
  struct Case {
    std::string line, screen;
  } cases[] = {
      {"#in far (3000000000) say far", "#in: #error: delay out of range: 3000000000 seconds\r\n"},
      {"#in far ( -5000000000 ) say far", "#in: #error: delay out of range: -5000000000 seconds\r\n"},
      {"#in far (2000000000) say far", "#in: #error: delay out of range: 2000000000 seconds\r\n"},
      {"#in far (1000000000+1000000000) say far", "#in: #error: delay out of range: 2000000000 seconds\r\n"},
  };
  // With info off, the creation messages vanish but the range errors must still be printed.
  type("#option -info");
  screen();
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(screen(), c.screen) << c.line;
    EXPECT_EQ(engine().delayed_labels().find("far"), nullptr) << c.line;
  }
  // The last second that 32 bits hold is still a delay.
  type("#in far (" + std::to_string(2147483647 - platform.now) + ") say far");
  // The delay here is 2147483647 - 1000000000 = 1147483647. The assertion stops the test before
  // the next line would read through a null pointer.
  ASSERT_NE(engine().delayed_labels().find("far"), nullptr);
  EXPECT_EQ(engine().delayed_labels().find("far")->due, 2147483647);
  platform.now += 10;
  client->tick();
  EXPECT_EQ(sent(), "");
}

// The bar ends each "#in" command, so this is three instructions, and y is gone again before its
// second comes. The echo "[look]" has its own option and still appears.
TEST_F(DelayedLabelCommands, InfoOffCreatesAndDeletesQuietly) {
  type("#option -info");
  type("#in x (1) look|#in y (1) w|#in y (0)");
  EXPECT_EQ(screen(), "");
  platform.now += 1;
  client->tick();
  EXPECT_EQ(screen(), "[look]\r\n");
  EXPECT_EQ(engine().delayed_labels().find("y"), nullptr);
}

TEST_F(DelayedLabelCommands, ShowFormsOfferTheLabelForEditing) {
  type("#in x (5) say hi");
  // The hooks are recorded only after x exists, so the two offers come from the show forms alone.
  // "#at" writes the due time 01:46:45 as the six digits 014645, a form it can read back.
  record_input_hooks();
  type("#in x");
  type("#at x");
  ASSERT_EQ(input_hooks.offered.size(), 2u);
  EXPECT_EQ(input_hooks.offered[0], "#in x (5) say hi");
  EXPECT_EQ(input_hooks.offered[1], "#at x (014645) say hi");
}

// Both labels are due together and y, armed later, runs first. Each changes its own label while
// the tick is still working through the list, so firing must not depend on the node staying where
// it was. The new delay counts from the firing at 01:46:41, hence 01:46:44.
TEST_F(DelayedLabelCommands, ALabelMayReArmOrDeleteItselfWhenItFires) {
  type("#in x (1) #in x (3)|#in y (1) #in y (0)");
  screen();
  platform.now += 1;
  client->tick();
  EXPECT_EQ(screen(),
            "#now [#in y (0)]\r\n#deleting delay label: y #in y (0)\r\n"
            "#now [#in x (3)]\r\n#changed #at (01:46:44) #in (3) `x' #in x (3)\r\n");
  EXPECT_EQ(remaining("x"), 3);
  EXPECT_EQ(engine().delayed_labels().find("y"), nullptr);
}

TEST_F(DelayedLabelCommands, EqualDueTimesFireTheLaterArmedFirst) {
  type("#option -info|#in a (2) first|#in b (2) second|#in c (1) zero");
  platform.now += 2;
  client->tick();
  EXPECT_EQ(sent(), "zero\nsecond\nfirst\n");
}

TEST_F(DelayedLabelCommands, AtCountsToTheNextTimeOfDay) {
  // Ten seconds before midnight, a time already past today comes out as its seconds since midnight
  // plus 10. Short numbers are filled with zeros on the left: 930 is 00:09:30, so 570 + 10 = 580.
  at_time_of_day(23, 59, 50);
  struct Case {
    const char* time;
    std::int64_t delay;
  } cases[] = {
      {"\"0\"", 10},                 // the coming midnight
      {"\"235951\"", 1},
      {"\"235950\"", kDay},          // the current second counts as past
      {"\"235949\"", kDay - 1},
      {"\"2400\"", 24 * 60 + 10},    // 00:24:00
      {"\"930\"", 9 * 60 + 30 + 10},  // 00:09:30
      {"143000", 14 * 3600 + 30 * 60 + 10},
      {"\" 120000 and more\"", 12 * 3600 + 10},
  };
  // The first case creates w and the others re-arm it, so each delay is read from the same label.
  for (const Case& c : cases) {
    type(std::string("#at w (") + c.time + ") x");
    EXPECT_EQ(remaining("w"), c.delay) << c.time;
  }
  at_time_of_day(0, 0, 5);
  // At 00:00:05 the target 23:59:59 is still ahead today: 86399 - 5 = 86394. No command is needed
  // because w has one from the loop.
  type("#at w (\"235959\")");
  EXPECT_EQ(remaining("w"), kDay - 6);
  at_time_of_day(0, 0, 0);
  type("#at w (\"0\")");
  EXPECT_EQ(remaining("w"), kDay);
}

TEST_F(DelayedLabelCommands, AtMessagesAndErrors) {
  at_time_of_day(23, 59, 50);
  // Hours stop at 23, minutes and seconds at 59. The refused lines must leave w as the second row
  // set it, which the check after the loop confirms.
  struct Case {
    const char* line;
    const char* screen;
  } cases[] = {
      {"#at w (\"0\") look", "#new #at (00:00:00) #in (10) `w' look\r\n"},
      {"#at w (\"0\")   x", "#changed #at (00:00:00) #in (10) `w' x\r\n"},
      {"#at v (\"1\")", "#cannot create delay label without a command.\r\n"},
      {"#at w (\"240000\") x", "#at: #error: invalid time `240000'\r\n"},
      {"#at w (\"006000\") x", "#at: #error: invalid time `006000'\r\n"},
      {"#at w (\"000060\") x", "#at: #error: invalid time `000060'\r\n"},
      {"#at w (\"\") x", "#at: #error: invalid time `'\r\n"},
      {"#at w (\"abc\") x", "#at: #error: numeric value expected.\r\n"},
      {"#at w (-5) x", "#at: #error: numeric value expected.\r\n"},
      {"#at w 0 x", "#at: #error: missing left parenthesis.\r\n"},
      {"#at w (\"930\"", "#at: #error: missing right parenthesis.\r\n"},
      {"#at w (1/0) x", "#error: division by zero.\r\n"},
      {"#at nope", "#unknown delay label, cannot show: `nope'\r\n"},
  };
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(screen(), c.screen) << c.line;
  }
  EXPECT_EQ(engine().delayed_labels().find("v"), nullptr);
  EXPECT_EQ(engine().delayed_labels().find("w")->command, "x");
}

// The due time is an absolute second, so the change of day needs no special step: nothing at
// 23:59:59, then the command at 00:00:00.
TEST_F(DelayedLabelCommands, AtLabelFiresAtMidnight) {
  at_time_of_day(23, 59, 58);
  type("#option -info|#at m (\"000000\") say midnight");
  platform.now += 1;
  client->tick();
  EXPECT_EQ(sent(), "");
  platform.now += 1;
  client->tick();
  EXPECT_EQ(sent(), "say midnight\n");
}

}  // namespace
}  // namespace zelbar::testing
