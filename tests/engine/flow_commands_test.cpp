// "#if", "#do", "#for", "#while" and "#nice".
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "support/client_fixture.h"

namespace zelbar::testing {
namespace {

// Runs the conditional, the loops and "#nice" as typed lines and checks what reaches the server
// and the screen. Header expressions are evaluated first, and a bad one prints an error under the
// command's name before any body runs. The loops send their bodies without echo, while "#if"
// branches are echoed like typed input. "#for" and "#while" work in a parameter frame of their
// own, so tests carry results out through parameters with negative numbers and check that the
// frame depth is back at 0.
class FlowCommands : public ClientFixture {
 protected:
  std::string repeated(const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
  }
};

TEST_F(FlowCommands, IfRunsOneBranch) {
  // Without echo the screen must stay empty, so a stray message from a skipped branch would show
  // up.
  type("#option -echo");
  screen();
  // An "#else" belongs to the nearest "#if": in the nested row the inner test fails and sends b,
  // and the second "#else" belongs to the outer test, which held, so c is skipped. A branch ends
  // at the bar, so what follows an "#else" branch runs either way.
  struct Case {
    const char* line;
    const char* sent;
  } cases[] = {
      {"#if (1) a|#else b", "a\n"},
      {"#if (0) a|#else b", "b\n"},
      {"#if (0) a | #else b", "b\n"},
      {"#if (0) a|#else{b}", ""},  // "#else" must be followed by a space
      {"#if (0) a", ""},
      {"#if (1) a|b", "a\nb\n"},  // without "#else", b is the next instruction
      {"#if (0) a|b", "b\n"},
      {"#if (0) a|#else b|c", "b\nc\n"},
      {"#if (2-2) a|#else #if (1) b|#else c", "b\n"},
      {"#if (1) #if (0) a|#else b|#else c", "b\n"},
      {"#if (\"x\"==\"x\") yes", "yes\n"},
  };
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(sent(), c.sent) << c.line;
    EXPECT_EQ(screen(), "") << c.line;
  }
}

// The echo shows the text after substitution, just as it is sent.
TEST_F(FlowCommands, IfBranchesSubstituteVariablesAndAreNotSilent) {
  type("#var $who=bob");
  screen();
  type("#if (1) say ${who}");
  EXPECT_EQ(sent(), "say bob\n");
  EXPECT_EQ(screen(), "[say bob]\r\n");
}

TEST_F(FlowCommands, HeaderErrors) {
  struct Case {
    const char* line;
    const char* screen;
  } cases[] = {
      {"#if 1 a", "#if: #error: missing left parenthesis.\r\n"},
      {"#if (1", "#if: #error: missing right parenthesis.\r\n"},
      {"#if (\"s\") a", "#if: #error: numeric value expected.\r\n"},
      {"#if (1/0) a", "#if: #error: division by zero.\r\n"},
      {"#do 3 x", "#do: #error: missing left parenthesis.\r\n"},
      {"#do (-1) x", "#do: bogus repeat count `-1'\r\n"},
      {"#do (\"3\") x", "#do: #error: numeric value expected.\r\n"},
      {"#do (3", "#do: #error: missing right parenthesis.\r\n"},
      {"#for @0=0|@0<1|) x", "#for: #error: missing left parenthesis.\r\n"},
      {"#while 1 x", "#while: #error: missing left parenthesis.\r\n"},
      {"#nice (\"a\")", "#nice: #error: numeric value expected.\r\n"},
  };
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(screen(), c.screen) << c.line;
    EXPECT_EQ(sent(), "") << c.line;
  }
}

TEST_F(FlowCommands, AFailedHeaderStopsTheRestOfTheLine) {
  type("#do (-1) x|after");
  EXPECT_EQ(sent(), "after\n");  // a bogus count is only a message
  screen();
  // A header that cannot be read ends the whole line, unlike the bogus count above, so "after" is
  // not sent.
  type("#do 3 x|after");
  EXPECT_EQ(sent(), "");
}

TEST_F(FlowCommands, DoRepeatsSilentlyWithVariables) {
  type("#var $w=look");
  screen();
  type("#do (3) ${w}");
  EXPECT_EQ(sent(), "look\nlook\nlook\n");
  EXPECT_EQ(screen(), "");
  // A count of zero sends nothing, so the two lines checked below come from (1+1) alone, which
  // also needs no space before the body.
  type("#do (0) x");
  type("#do (1+1)x");
  EXPECT_EQ(sent(), "x\nx\n");
  // The body's error ends the repetition.
  type("#do (5) #print (1/0)");
  // The message appears once, not five times.
  EXPECT_EQ(screen(), "#print: #error: division by zero.\r\n");
}

TEST_F(FlowCommands, ForCountsWithFreshParameters) {
  type("#for (@0=0|@0<3|@0=@0+1) say @0");
  EXPECT_EQ(sent(), "say 0\nsay 1\nsay 2\n");
  EXPECT_EQ(screen(), "");
  // The middle part only has to be nonzero to go on, so @0 runs 3, 2, 1 and stops at 0.
  type("#for (@0=3|@0|@0--) x");
  EXPECT_EQ(sent(), "x\nx\nx\n");
  // Without a loop part the body must end the loop itself.
  type("#for (@-1=2|@-1|) #(@-1=@-1-1)");
  EXPECT_EQ(screen(), "");
  // @-1 went 2, 1, 0 in the body and is still readable after the loop.
  type("#print (@-1)");
  EXPECT_EQ(screen(), "0\r\n");
}

TEST_F(FlowCommands, ForStopsAtTheLimitAndOnErrors) {
  // The limit is 10000 passes. @0 counts from 0, so the last value copied to @-1 is 9999; the copy
  // is needed because the loop's @0 is gone afterwards.
  type("#for (@0=0|1|@0++) #(@-1=@0)");
  EXPECT_EQ(screen(), "#for: #error: infinite loop.\r\n");
  type("#print (@-1)");
  EXPECT_EQ(screen(), "9999\r\n");
  struct Case {
    const char* line;
    const char* screen;
  } cases[] = {
      {"#for (@0=0) x", "#for: #error: missing separator `;'.\r\n"},
      {"#for (@0=0|@0<3) x", "#for: #error: missing separator `;'.\r\n"},
      {"#for (@0=0;@0<3;@0++) x", "#for: #error: operator expected.\r\n"},
      {"#for (|\"s\"|) x", "#for: #error: numeric value expected.\r\n"},
      {"#for (|1|x", "#for: #error: missing right parenthesis.\r\n"},
      {"#for (|1/0|) x", "#for: #error: division by zero.\r\n"},
      {"#for (|1|) {x", "#error: missing right parenthesis.\r\n#for: #error: missing right parenthesis.\r\n"},
  };
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(screen(), c.screen) << c.line;
    EXPECT_EQ(sent(), "") << c.line;
  }
  // Each way out of the loop, the error ones included, has to drop its parameter frame; one left
  // behind would make later lines see the wrong parameters.
  EXPECT_EQ(engine().variables().frame_depth(), 0);
}

TEST_F(FlowCommands, WhilePrintsUntilTheLimit) {
  type("#while (1) #print x");
  // Ten thousand passes print before the limit is reported, so the output made up to then is kept.
  EXPECT_EQ(screen(), repeated("x\r\n", 10000) + "#while: #error: infinite loop.\r\n");
  type("#while (@-2<3) #(@-2++)");
  type("#print (@-2)");
  EXPECT_EQ(screen(), "3\r\n");
  // A test that is false at once skips the body, and the rest of the line still runs.
  type("#while (0) x|after");
  EXPECT_EQ(sent(), "after\n");
  // An error in the body is reported twice, first by the command that failed and then by the loop
  // it ended.
  struct Case {
    const char* line;
    const char* screen;
  } cases[] = {
      {"#while (1", "#while: #error: missing right parenthesis.\r\n"},
      {"#while (\"a\") x", "#while: #error: numeric value expected.\r\n"},
      {"#while (1) #print (1/0)", "#print: #error: division by zero.\r\n#while: #error: division by zero.\r\n"},
  };
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(screen(), c.screen) << c.line;
  }
  EXPECT_EQ(engine().variables().frame_depth(), 0);
}

TEST_F(FlowCommands, LoopBodiesSeeTheirOwnParameters) {
  // This sets @0 outside the loop to 5; if the loop saw it, the test @0<2 would fail at once and
  // nothing would be sent.
  type("#(@0=5)");
  type("#for (|@0<2|@0++) x");
  EXPECT_EQ(sent(), "x\nx\n");  // the loop's @0 started at 0
  // A backslash keeps the parameter form from being substituted in the body.
  type("#(@-3=0)|#while (@0<3) #(\\@0++,@-3++)");
  // The body raises @0 and @-3 together, so the three passes that bring @0 to the limit leave @-3
  // at 3.
  type("#print (@-3)");
  EXPECT_EQ(screen(), "3\r\n");
}

TEST_F(FlowCommands, NiceTakesAnExpression) {
  type("#nice (1+2)");
  EXPECT_EQ(engine().nice_value(), 3);
  // Negative values are raised to 0.
  type("#nice (-4)");
  EXPECT_EQ(engine().nice_value(), 0);
  // With an instruction after it, the value holds for that instruction only: it prints 5, and
  // afterwards the value is 0 as before the line.
  type("#nice (5) #nice");
  EXPECT_EQ(screen(), "#nice: 5\r\n");
  EXPECT_EQ(engine().nice_value(), 0);
}

}  // namespace
}  // namespace zelbar::testing
