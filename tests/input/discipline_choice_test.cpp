// Which discipline receives the keystrokes, and the pass-through one.
#include <gtest/gtest.h>

#include "input_fixture.h"

namespace zelbar::testing {
namespace {

class DisciplineChoiceTest : public InputFixture {};

TEST_F(DisciplineChoiceTest, AfterTheServersWillEchoTypedBytesGoOutAtOnceUnechoed) {
  keys("loo");
  echoed();
  input().select_passthrough_discipline();  // what Telnet does on WILL ECHO
  key("k");
  EXPECT_EQ(sent(), "look") << "the line typed before the switch goes first";
  // Three groups of backspace, blank, backspace wipe the three echoed letters of "loo"; the "k"
  // typed after the switch is not echoed.
  EXPECT_EQ(echoed(), "\b \b\b \b\b \b");
  EXPECT_EQ(line().text(), "");
  key("secret\r");
  // Up goes out as raw bytes here instead of browsing the history, and the carriage return above
  // was not turned into a line feed.
  key("\x1b[A");
  EXPECT_EQ(sent(), "secret\r\x1b[A");
  EXPECT_EQ(echoed(), "");
  EXPECT_EQ(input().history().next(), 0);

  input().select_local_discipline();  // WONT ECHO
  keys("look\r");
  EXPECT_EQ(sent(), "look\n");
  EXPECT_EQ(echoed(), "look\r\n");
}

TEST_F(DisciplineChoiceTest, KeyBindingsDoNotRunInPassThrough) {
  input().select_passthrough_discipline();
  // This sequence is KP8's, which sends "n" under the local discipline.
  key("\x1bOx");
  EXPECT_EQ(sent(), "\x1bOx");
}

// Built on ClientFixture because the constructor of InputFixture already selects the configured
// discipline, which would hide the initial state.
class UnconfiguredDisciplineTest : public ClientFixture {};

TEST_F(UnconfiguredDisciplineTest, PassThroughUntilABackEndHasStartedThenTheConfiguredOne) {
  UserInput& input = client->input();
  EXPECT_FALSE(input.local_discipline_current());
  input.discipline_input("x");
  EXPECT_EQ(sent(), "x");
  input.select_configured_discipline();
  EXPECT_TRUE(input.local_discipline_current());

  // LdiscTerm takes effect at the next selection, so the call below is needed.
  client->config().LdiscTerm = 0;
  input.select_configured_discipline();
  EXPECT_FALSE(input.local_discipline_current());
}

}  // namespace
}  // namespace zelbar::testing
