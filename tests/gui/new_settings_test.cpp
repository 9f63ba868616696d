// Settings changed by the reconfiguration dialog take effect in the window.
#include "input/user_input.h"
#include "window_fixture.h"

namespace zelbar::testing {
namespace {

// Changes settings of an open window and calls apply_new_settings, as after the dialog, then
// checks the terminal and the input handling. No connection is opened, since both effects are
// local.
class NewSettings : public WindowFixture {};

TEST_F(NewSettings, TheTerminalTakesTheNewSizeAndColours) {
  window().show_and_start();
  SessionConfig& live = window().session().config();
  live.TermWidth = 60;
  live.TermHeight = 20;
  live.Colour[2] = Rgb{10, 20, 30};  // the default background
  window().apply_new_settings();
  // The new size does not have to be in place when the call returns, so the test waits for it
  // before painting.
  ASSERT_TRUE(wait_for([&] { return window().session().terminal().cols() == 60; }));
  EXPECT_EQ(window().session().terminal().rows(), 20);
  write("\x1b[H\x1b[2J");
  EXPECT_EQ(cell_background(5, 5), QColor(10, 20, 30));
}

TEST_F(NewSettings, ARawConnectionFollowsTheLineDisciplineSetting) {
  config.Protocol = kProtocolRaw;
  config.LdiscTerm = 0;
  // Builds the window now, after the two settings above have been made.
  window();
  UserInput& input = window().session().client().input();
  // Puts the input into the opposite state first, so that the check can pass only if applying the
  // settings changed it back.
  input.select_local_discipline();
  window().apply_new_settings();
  EXPECT_FALSE(input.local_discipline_current());
}

}  // namespace
}  // namespace zelbar::testing
