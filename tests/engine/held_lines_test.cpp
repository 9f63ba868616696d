// Unfinished server lines: shown at once, matched only when whole. Reads
// of 512 bytes once cut lines in two, and each piece was matched alone.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "support/client_fixture.h"

namespace zelbar {
namespace {

// Feeds server text in pieces and checks when actions and prompts match and what is shown. A held
// line is released in one of three ways: its line end arrives, an end of record comes, or the wait
// in LineHoldMs runs out at a tick. The constructor turns echo and info messages off, so the
// screen holds server text alone, and drops the output of its own set-up lines.
class HeldLinesTest : public testing::ClientFixture {
 protected:
  HeldLinesTest() {
    client->config().LineHoldMs = 100;
    type("#option -echo");
    type("#option -info");
    type("#option +autoprint");
    type("#action >r rabbit hops=say hop");
    type("#action >w &1 waves=say $1 waved");
    type("#action %e ^The end\\.$=say end");
    type("#prompt >hp ^HP:=say prompt");
    screen();
  }
  // What the actions sent and what was shown, the prompt released at the end.
  std::string run(const std::string& first, const std::string& second) {
    // The end of record also clears the held prompt, so the next run on the same client starts
    // with nothing pending.
    receive(first);
    if (!second.empty()) receive(second);
    engine().end_of_record();
    return sent() + "|" + screen();
  }
};

// Mixes the line ends that matter: CR LF, a lone CR inside a line, an empty line, a bare LF, and a
// prompt with no end.
const std::string kStream =
    "A rabbit hops past.\r\nGandalf waves\r\nback\rhere\r\n\r\nThe end.\nHP:45 Mana:10> ";

TEST_F(HeldLinesTest, EveryCutFiresTheSameActionsInTheSameOrderAsTheWholeStream) {
  const std::string whole = run(kStream, "");
  // The uncut result is checked first, since the cut runs are only compared with it. The bare LF
  // comes out as CR LF.
  ASSERT_EQ(whole,
            "say hop\nsay Gandalf waved\nsay end\nsay prompt\n|"
            "A rabbit hops past.\r\nGandalf waves\r\nback\rhere\r\n\r\nThe end.\r\nHP:45 Mana:10> ");
  // Both pieces are non-empty at each cut, and the cuts between a CR and its LF are among them.
  for (std::size_t cut = 1; cut < kStream.size(); ++cut)
    EXPECT_EQ(run(kStream.substr(0, cut), kStream.substr(cut)), whole) << "cut at " << cut;
}

TEST_F(HeldLinesTest, AnUnfinishedLineIsShownAtOnceAndMatchedWhenItEnds) {
  receive("A rabbit ");
  EXPECT_EQ(screen(), "A rabbit ");
  EXPECT_EQ(sent(), "");
  receive("hops.\n");
  // Only the new part is printed, yet the action matches across both pieces.
  EXPECT_EQ(screen(), "hops.\r\n");
  EXPECT_EQ(sent(), "say hop\n");
}

TEST_F(HeldLinesTest, APromptWithoutItsEndIsMatchedWhenNoByteFollowsForTheWait) {
  platform.ticks = 5000;
  receive("HP:45> ");
  EXPECT_EQ(screen(), "HP:45> ");
  // The wait is 100: at 99 the prompt is still held, and one more releases it.
  platform.ticks += 99;
  client->tick();
  EXPECT_EQ(sent(), "");
  platform.ticks += 1;
  client->tick();
  EXPECT_EQ(sent(), "say prompt\n");
  EXPECT_EQ(screen(), "") << "the prompt is not shown twice";
  client->tick();
  EXPECT_EQ(sent(), "");
}

// A prompt action may take only the start of the line as the prompt; the
// rest, on the screen already, is then a line of its own and is not shown again.
TEST_F(HeldLinesTest, TheRestOfAShownLineAfterAShorterPromptIsNotShownAgain) {
  type("#prompt >hp ^HP:=#isprompt (6)");
  screen();
  receive("HP:45>look");
  EXPECT_EQ(screen(), "HP:45>look");
  engine().end_of_record();
  EXPECT_EQ(screen(), "");
}

TEST_F(HeldLinesTest, EndOfRecordMatchesThePromptAtOnce) {
  receive("HP:45> ");
  engine().end_of_record();
  EXPECT_EQ(sent(), "say prompt\n");
  EXPECT_EQ(screen(), "HP:45> ");
}

// No tick and no end of record is needed here; receiving the text is enough.
TEST_F(HeldLinesTest, WithoutAWaitTheUnfinishedLineIsAPromptAtOnce) {
  client->config().LineHoldMs = 0;
  receive("HP:45> ");
  EXPECT_EQ(sent(), "say prompt\n");
}

}  // namespace
}  // namespace zelbar
