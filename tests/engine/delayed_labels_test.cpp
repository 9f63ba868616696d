// The delayed-label lists, their listing, "#stop", "#reset in" and the tick
// that fires due labels.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/delayed_labels.h"
#include "engine/engine.h"
#include "support/client_fixture.h"

namespace zelbar::testing {
namespace {

// Checks the two lists that hold delayed labels, active and disabled, and how labels move between
// them. Tests place nodes directly with arm() or act through typed lines, then compare list order,
// screen text and sent lines. A tick takes due labels from the active list, runs their commands
// and puts them on the disabled one, where they stay listed but no longer fire. The order within
// each list matters throughout, since it decides both firing order and listing order.
class DelayedLabelLists : public ClientFixture {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC0", 1);
    tzset();
    platform.now = 1000000000;  // 01:46:40
  }
  DelayedLabels& labels() { return engine().delayed_labels(); }
  // A label placed the way "#in" places it, without going through the command.
  void arm(const char* name, const char* command, std::int64_t delay) {
    // The due time and the delay are passed separately and must agree: the node stores the
    // absolute second, while the delay's sign picks the list, above zero for active and below for
    // disabled. The list owns the node after the move. No name check is made, so two labels may
    // share a name.
    auto node = std::make_unique<DelayNode>();
    node->name = name;
    node->command = command;
    node->due = static_cast<std::int32_t>(platform.now + delay);
    labels().insert_for_delay(std::move(node), delay);
  }
  static std::vector<std::string> names(const DelayedLabels::List& list) {
    std::vector<std::string> out;
    list.for_each([&](const DelayNode& n) { out.push_back(n.name); });
    return out;
  }
  using Names = std::vector<std::string>;
};

// A new label goes in front of those with the same due time: b, then a b, then a c b, and d at the
// end.
TEST_F(DelayedLabelLists, ActiveRunsEarliestFirstAndLaterArmedFirstOnEqualTimes) {
  arm("b", "x", 5);
  arm("a", "x", 3);
  arm("c", "x", 5);
  arm("d", "x", 9);
  EXPECT_EQ(names(labels().active()), (Names{"a", "c", "b", "d"}));
}

// The disabled list runs the other way, from the most recent due time back, but a newcomer still
// goes before its equals, so r precedes p.
TEST_F(DelayedLabelLists, DisabledRunsLatestFirstAndLaterPlacedFirstOnEqualTimes) {
  arm("p", "x", -5);
  arm("q", "x", -1);
  arm("r", "x", -5);
  arm("s", "x", -9);
  EXPECT_EQ(names(labels().disabled()), (Names{"q", "r", "p", "s"}));
  EXPECT_TRUE(labels().active().empty());
}

// Two labels named x can exist here because arm() goes around the command. Names are
// case-sensitive, so "X" finds nothing.
TEST_F(DelayedLabelLists, FindLooksAmongActiveLabelsFirst) {
  arm("x", "old", -1);
  arm("x", "new", 1);
  ASSERT_NE(labels().find("x"), nullptr);
  EXPECT_EQ(labels().find("x")->command, "new");
  EXPECT_EQ(labels().find("X"), nullptr);
  // unlink() hands the node back to the caller, and the same lookup then reaches the disabled x.
  auto node = labels().unlink(labels().find("x"));
  EXPECT_EQ(node->command, "new");
  EXPECT_EQ(labels().find("x")->command, "old");
}

// There are three headers: none, one and several. Active labels come first, then disabled ones,
// and "#at" without arguments prints the same list as "#in".
TEST_F(DelayedLabelLists, ListingHeaderCountsUpToTwo) {
  type("#in");
  EXPECT_EQ(screen(), "#no delay labels are defined.\r\n");
  arm("x", "say hi", 5);
  type("#at");
  EXPECT_EQ(screen(), "#the following delay label is defined:\r\n#at (01:46:45) #in (5) `x' say hi\r\n");
  arm("y", "look", -60);
  arm("z", "w", 3600);
  type("#in");
  EXPECT_EQ(screen(),
            "#the following delay labels are defined:\r\n"
            "#at (01:46:45) #in (5) `x' say hi\r\n"
            "#at (02:46:40) #in (3600) `z' w\r\n"
            "#at (01:45:40) #in (-60) `y' look\r\n");
}

TEST_F(DelayedLabelLists, TickFiresEveryDueLabelInOrderAndDisablesIt) {
  arm("late", "say late", 10);
  arm("first", "say first", 2);
  arm("second", "say second", 2);  // armed later, equal time: fires first
  platform.now += 1;
  client->tick();
  EXPECT_EQ(screen(), "");
  EXPECT_EQ(sent(), "");
  platform.now += 1;
  client->tick();
  EXPECT_EQ(screen(), "#now [say second]\r\n[say second]\r\n#now [say first]\r\n[say first]\r\n");
  EXPECT_EQ(sent(), "say second\nsay first\n");
  EXPECT_EQ(names(labels().active()), (Names{"late"}));
  // "second" fired first and was placed first; "first" then went in front of it because their due
  // times are equal. The firing order therefore appears reversed here.
  EXPECT_EQ(names(labels().disabled()), (Names{"first", "second"}));
  client->tick();
  EXPECT_EQ(sent(), "");  // a fired label does not fire again
  type("#in");
  EXPECT_EQ(screen(),
            "#the following delay labels are defined:\r\n"
            "#at (01:46:50) #in (8) `late' say late\r\n"
            "#at (01:46:42) #in (0) `first' say first\r\n"
            "#at (01:46:42) #in (0) `second' say second\r\n");
}

// An hour's gap between ticks does not lose the label. Info off removes the "#now" line and echo
// off the "[say hi]" line, leaving the screen empty.
TEST_F(DelayedLabelLists, ATickLongAfterTheDueTimeStillFiresAndInfoOffIsQuiet) {
  type("#option -info|#option -echo");
  arm("x", "say hi", 1);
  platform.now += 3600;
  client->tick();
  EXPECT_EQ(screen(), "");
  EXPECT_EQ(sent(), "say hi\n");
}

// Equal due times fire in reverse order of arming: empty, good, bad. An empty command still gets
// its "#now" line but sends nothing, and the broken one prints its error and leaves the active
// list like the others.
TEST_F(DelayedLabelLists, AFailingCommandDoesNotStopTheNextLabel) {
  arm("bad", "{unclosed", 1);
  arm("good", "say ok", 1);
  arm("empty", "", 1);
  platform.now += 1;
  client->tick();
  EXPECT_EQ(screen(),
            "#now []\r\n#now [say ok]\r\n[say ok]\r\n#now [{unclosed]\r\n#error: missing right parenthesis.\r\n");
  EXPECT_EQ(sent(), "say ok\n");
  EXPECT_TRUE(labels().active().empty());
}

TEST_F(DelayedLabelLists, ACommandLongerThanTheMemLimitIsSkipped) {
  type("#option -info|#setvar mem=99");
  screen();
  // The command is 204 characters against a limit of 99. "short" was armed later and so runs
  // first, and the skipped label still moves to the disabled list instead of being tried again at
  // the next tick.
  arm("long", ("say " + std::string(200, 'a')).c_str(), 1);
  arm("short", "say b", 1);
  platform.now += 1;
  client->tick();
  EXPECT_EQ(screen(), "[say b]\r\nmalloc (#in/#at)");
  EXPECT_EQ(sent(), "say b\n");
  EXPECT_EQ(names(labels().disabled()), (Names{"long", "short"}));
}

TEST_F(DelayedLabelLists, StopDisablesEveryArmedLabelAsOfNow) {
  arm("a", "x", 5);
  arm("b", "y", 9);
  arm("old", "z", -30);
  type("#stop");
  EXPECT_EQ(screen(), "#all delayed labels are now disabled.\r\n");
  EXPECT_TRUE(labels().active().empty());
  // Stopping gives a and b the current second as due time, and b, moved after a, lands in front.
  // "old" was already disabled and keeps its own time, which is why it shows -40 ten seconds later
  // and the others -10.
  EXPECT_EQ(names(labels().disabled()), (Names{"b", "a", "old"}));
  platform.now += 10;
  client->tick();
  EXPECT_EQ(sent(), "");
  type("#in");
  EXPECT_EQ(screen(),
            "#the following delay labels are defined:\r\n"
            "#at (01:46:40) #in (-10) `b' y\r\n"
            "#at (01:46:40) #in (-10) `a' x\r\n"
            "#at (01:46:10) #in (-40) `old' z\r\n");
  // With nothing armed the command prints the same message.
  type("#stop");
  EXPECT_EQ(screen(), "#all delayed labels are now disabled.\r\n");
}

TEST_F(DelayedLabelLists, ResetInOrAtEmptiesBothLists) {
  // Both lists are filled again on each pass, so every spelling is tested against labels of both
  // kinds.
  for (const char* line : {"#reset in", "#reset at", "#reset all"}) {
    arm("a", "x", 5);
    arm("b", "y", -5);
    type(line);
    EXPECT_TRUE(labels().active().empty()) << line;
    EXPECT_TRUE(labels().disabled().empty()) << line;
  }
  arm("a", "x", 5);
  type("#reset in ");  // the name is compared exactly
  EXPECT_FALSE(labels().active().empty());
}

}  // namespace
}  // namespace zelbar::testing
