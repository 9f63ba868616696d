// "#history": listing the history and running its lines again.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "input/history.h"
#include "support/client_fixture.h"

namespace zelbar::testing {
namespace {

class HistoryCommand : public ClientFixture {
 protected:
  void store(const char* line) { history_store(input(), line); }
};

TEST_F(HistoryCommand, RunsTheLineThatManyPlacesBackWithEcho) {
  store("say one");
  store("say two");
  type("#history 1");
  EXPECT_EQ(sent(), "say two\n");
  EXPECT_EQ(screen(), "[say two]\r\n");
  type("#history (1+1)");
  EXPECT_EQ(sent(), "say one\n");
  type("#history 3");  // an empty slot does nothing
  type("#history 500");
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(screen(), "[say one]\r\n");
}

TEST_F(HistoryCommand, ListsTheNewestEntriesOldestFirst) {
  store("a");
  store("b");
  store("c");
  type("#history -2");
  EXPECT_EQ(screen(), "# 2: b\r\n# 1: c\r\n");
  type("#history");
  EXPECT_EQ(screen(), "# 3: a\r\n# 2: b\r\n# 1: c\r\n");
  type("#history -x");  // not a number: 0, the default count
  EXPECT_EQ(screen(), "# 3: a\r\n# 2: b\r\n# 1: c\r\n");
  type("#history (-1)");
  EXPECT_EQ(screen(), "# 1: c\r\n");
}

TEST_F(HistoryCommand, AnExpressionMustGiveANumber) {
  store("look");
  type("#history (\"1\")");
  EXPECT_EQ(screen(), "#history: \r\n#error: numeric value expected.\r\n");
  type("#history (1/0)|look");
  EXPECT_EQ(screen(), "#history: \r\n#error: numeric value expected.\r\n");
  EXPECT_EQ(sent(), "");
}

TEST_F(HistoryCommand, RecallsStopAt128Nested) {
  store("#history 1");  // a line that recalls itself
  type("#history 1");
  EXPECT_EQ(screen(), "#error: #history recursion too deep.\r\n");
  EXPECT_EQ(engine().history_depth(), 0);  // the typed line's end resets it
  // The depth does not carry over to the next typed line.
  type("#history 1");
  EXPECT_EQ(screen(), "#error: #history recursion too deep.\r\n");
  store("say x");
  type("#history 1");
  EXPECT_EQ(sent(), "say x\n");
}

TEST_F(HistoryCommand, DepthCountsRecallsUntilTheTopLevelRunEnds) {
  store("say x");
  engine().set_history_depth(127);
  std::string line = "#history 1";
  run_line(engine(), line.data(), true);
  EXPECT_EQ(sent(), "say x\n");
  EXPECT_EQ(engine().history_depth(), 128);
  run_line(engine(), line.data(), true);
  EXPECT_EQ(screen(), "[say x]\r\n#error: #history recursion too deep.\r\n");
  EXPECT_EQ(sent(), "");
}

}  // namespace
}  // namespace zelbar::testing
