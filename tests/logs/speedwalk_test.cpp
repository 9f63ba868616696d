// Speedwalk, "#map" and "#retrace" through the engine.
#include "logs/speedwalk.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/parser.h"
#include "eval/evaluate.h"
#include "logs_fixture.h"

namespace zelbar::testing {
namespace {

class Speedwalk : public LogsFixture {
 protected:
  // Runs the text as an alias body or an action would: not silent.
  void run_loud(std::string text) { run_line(engine(), text.data(), false); }
  std::string steps() { return map().map_text(); }
  std::string repeat(const char* line, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += line;
    return s;
  }
};

// A walk is a whole word of direction letters, each with an optional count before it. One misfit,
// such as the trailing count in "n3" or the x in "3x", sends the word unchanged and records
// nothing. A count of 0 is still a walk, of no steps, so "0n" sends nothing at all.
TEST_F(Speedwalk, TypedWordsThatAreAndAreNotWalks) {
  struct Case {
    const char* typed;
    const char* sent;
    const char* recorded;
  } cases[] = {
      {"3n2e", "n\nn\nn\ne\ne\n", "nnnee"},
      {"ne", "n\ne\n", "ne"},
      {"n", "n\n", "n"},
      {"03n", "n\nn\nn\n", "nnn"},
      {"10u", "u\nu\nu\nu\nu\nu\nu\nu\nu\nu\n", "uuuuuuuuuu"},
      {"0n", "", ""},
      {"0n1s", "s\n", "s"},
      {"n3", "n3\n", ""},
      {"3x", "3x\n", ""},
      {"3", "3\n", ""},
      {"north", "north\n", ""},
      {"N", "N\n", ""},
      {"go n", "go n\n", ""},
      {"n|2e", "n\ne\ne\n", "nee"},
      {"  2e", "e\ne\n", "ee"},
  };
  type("#option +speedwalk");
  screen();
  for (const Case& c : cases) {
    // Without this the steps of earlier rows would show up in the recorded column.
    map().clear();
    type(c.typed);
    EXPECT_EQ(sent(), c.sent) << c.typed;
    EXPECT_EQ(steps(), c.recorded) << c.typed;
    EXPECT_EQ(screen(), "") << c.typed;  // a typed line runs silent
  }
}

// With speedwalk off even a valid walk goes out as one line and leaves the map alone.
TEST_F(Speedwalk, OffSendsTheWordAsText) {
  type("ne");
  EXPECT_EQ(sent(), "ne\n");
  EXPECT_TRUE(map().empty());
}

// The echo prints the count as a number, so "03n" shows as [3n], and "0n" is shown although it
// sends nothing. It appears here with the echo option off because run_loud passes false for
// silent.
TEST_F(Speedwalk, EchoFollowsTheSilentFlagNotTheEchoOption) {
  struct Case {
    const char* text;
    const char* screen;
  } cases[] = {
      {"3n2e", "[3n] [2e] \r\n"},
      {"03n", "[3n] \r\n"},
      {"0n", "[0n] \r\n"},
      {"n", "[n] \r\n"},
  };
  type("#option +speedwalk");
  type("#option -echo");
  screen();
  for (const Case& c : cases) {
    // Starting from 0 proves that the 1 checked below was set by the walk's echo.
    engine().set_prompt_status(0);
    run_loud(c.text);
    EXPECT_EQ(screen(), c.screen) << c.text;
    EXPECT_EQ(engine().prompt_status(), 1) << c.text;
  }
  sent();
}

// The rows share one map. A listing joins equal neighbours into a count and leaves out a count of
// 1: "3nes" followed by "2s" is nnnesss, listed as 3ne3s.
TEST_F(Speedwalk, MapListings) {
  struct Case {
    const char* line;
    const char* screen;
  } cases[] = {
      {"#map", "#map empty\r\n"},
      {"#map nnes", ""},
      {"#map", "#map: 2nes\r\n"},
      {"#map -", ""},
      {"#map 3nes", ""},
      {"#map", "#map: 3nes\r\n"},
      {"#map north", ""},  // not a walk: ignored without a word
      {"#map", "#map: 3nes\r\n"},
      {"#map    2s", ""},
      {"#map", "#map: 3ne3s\r\n"},
  };
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(screen(), c.screen) << c.line;
  }
  EXPECT_EQ(sent(), "");  // "#map" walks are recorded only
}

// The map keeps the newest 999 steps. 999n and 2e make 1001, so the two oldest n go and 997n2e is
// left. A count larger than the map, or than an integer can hold, must fill it with that step and
// not wrap around.
TEST_F(Speedwalk, MapAddsWalksWhetherSpeedwalkIsOnOrNot) {
  type("#map 999n");
  type("#map 2e");
  type("#map");
  EXPECT_EQ(screen(), "#map: 997n2e\r\n");
  type("#map n998es");  // a thousand steps: the first is dropped
  EXPECT_EQ(steps(), std::string(998, 'e') + "s");
  type("#map 5000d");
  EXPECT_EQ(steps(), std::string(999, 'd'));
  type("#map 99999999999u");  // beyond any 32-bit count
  EXPECT_EQ(steps(), std::string(999, 'u'));
  EXPECT_EQ(sent(), "");
}

// A positive number removes that many of the newest steps: 5 - 3 leaves "nn". Zero, a negative
// number, no number or more steps than there are empties the map. Blanks and a plus sign before
// the number are accepted.
TEST_F(Speedwalk, MapMinusForms) {
  struct Case {
    const char* line;
    const char* left;
  } cases[] = {
      {"#map -3", "nn"},  {"#map -", ""},     {"#map -0", ""},      {"#map -x", ""},   {"#map - 2", "nnn"},
      {"#map --1", ""},   {"#map -+1", "nnnn"}, {"#map -9", ""},    {"#map -5", ""},
  };
  for (const Case& c : cases) {
    map().clear();
    type("#map 5n");
    type(c.line);
    EXPECT_EQ(steps(), c.left) << c.line;
  }
  // More steps than the map holds.
  map().clear();
  type("#map 2n");
  type("#map -3");
  EXPECT_TRUE(map().empty());
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(screen(), "");
}

// Steps are undone newest first, each by its opposite: n, e, s is walked back as n, w, s. A count
// that is missing, zero, negative, not a number or too large means the whole map. The echo writes
// one letter for each step, without counts, and shows [] even for an empty map.
TEST_F(Speedwalk, RetraceWalksBackTheNewestSteps) {
  struct Case {
    const char* walk;  // given to "#map" first
    bool echo;
    const char* line;
    std::string sent;
    std::string screen;
    std::string left;
  } cases[] = {
      {"2s", true, "#retrace 1", "n\n", "[n]\r\n", "s"},
      {"2s", false, "#retrace 1", "n\n", "", "s"},
      {"nes", true, "#retrace", "n\nw\ns\n", "[nws]\r\n", ""},
      {"nes", true, "#retrace 0", "n\nw\ns\n", "[nws]\r\n", ""},
      {"nes", true, "#retrace -2", "n\nw\ns\n", "[nws]\r\n", ""},
      {"nes", true, "#retrace x", "n\nw\ns\n", "[nws]\r\n", ""},
      {"nes", true, "#retrace 9", "n\nw\ns\n", "[nws]\r\n", ""},
      {"ud", true, "#retrace  1", "u\n", "[u]\r\n", "u"},
      {"", true, "#retrace", "", "[]\r\n", ""},
      {"", true, "#retrace 3", "", "[]\r\n", ""},
      {"", false, "#retrace", "", "", ""},
      {"500n499e", true, "#retrace 2", "w\nw\n", "[ww]\r\n", std::string(500, 'n') + std::string(497, 'e')},
      {"500n499e", false, "#retrace", repeat("w\n", 499) + repeat("s\n", 500), "", ""},
      {"500n499e", true, "#retrace", repeat("w\n", 499) + repeat("s\n", 500),
       "[" + std::string(499, 'w') + std::string(500, 's') + "]\r\n", ""},
  };
  for (const Case& c : cases) {
    map().clear();
    // Unlike a walk's echo, that of "#retrace" follows the echo option.
    engine().options().set(kOptionEcho, c.echo);
    // An empty walk types nothing, so the map stays empty for that row.
    if (*c.walk) type(std::string("#map ") + c.walk);
    engine().set_prompt_status(0);
    type(c.line);
    EXPECT_EQ(sent(), c.sent) << c.walk << " " << c.line;
    EXPECT_EQ(screen(), c.screen) << c.walk << " " << c.line;
    EXPECT_EQ(steps(), c.left) << c.walk << " " << c.line;
    EXPECT_EQ(engine().prompt_status(), c.echo ? 1 : 0) << c.walk << " " << c.line;
  }
}

// Steps walked back leave the map, and the opposite steps sent for them are not recorded: the last
// listing is s, not 2sn.
TEST_F(Speedwalk, MapThenRetraceThenList) {
  type("#map 2s");
  type("#map");
  EXPECT_EQ(screen(), "#map: 2s\r\n");
  type("#retrace 1");
  EXPECT_EQ(sent(), "n\n");
  EXPECT_EQ(screen(), "[n]\r\n");
  type("#map");
  EXPECT_EQ(screen(), "#map: s\r\n");
}

// The value is the plain steps, not the counted form of the listing: "2ne" then "u" reads as nneu.
// The closing parenthesis is where the expression ends.
TEST_F(Speedwalk, ExpressionsReadTheMapOldestFirst) {
  type("#map 2ne");
  type("#map u");
  DynString result(engine().strings());
  const char* cursor = "map)";
  ASSERT_EQ(evaluate_to_string(engine(), result, cursor), kEvalString);
  EXPECT_EQ(std::string(result.c_str()), "nneu");
}

}  // namespace
}  // namespace zelbar::testing
