// Expressions and variables through zelbar-cli: the exact bytes it writes.
#include <gtest/gtest.h>

#include "support/cli_runner.h"
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace zelbar {
namespace {

// Feeds whole scripts to the command-line client offline and returns what it writes, so parser,
// evaluator and messages are tested together.
std::string run_cli(const std::string& input) { return testing::run_offline_cli(input).output; }

// The scripts run several lines in one client: @a goes from 5 to 10 and $x gains "c" before the
// listing. An unclosed "(1+2" prints nothing, and deleting @b twice fails the second time.
TEST(EvalCli, ExpressionsAndVariables) {
  struct Case {
    const char* input;
    const char* output;
  } cases[] = {
      {"#var $x=(\"ab\")\n#(@a=5)\n#(@a*=2, $x+=\"c\")\n#var\n",
       "#new variable: `$x'\r\n#new variable: @a\r\n"
       "#the following variables are defined:\r\n#(@a = 10)\r\n#($last_line = \"\")\r\n"
       "#($prompt = \"\")\r\n#($x = \"abc\")\r\n"},
      {"#(1/0)\n#(1+2\n", "#error: division by zero.\r\n"},
      {"# (@b=2)|#var @b=|#var @b=\n", "#new variable: @b\r\n#deleted variable: `@b'\r\n#error: undefined variable.\r\n"},
      {"#setvar lines=(10+5)\n#setvar lines=(\"x\")\n",
       "\r\n#setvar: lines=15\r\n#setvar: #error: numeric value expected.\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(run_cli(c.input), c.output) << c.input;
}

}  // namespace
}  // namespace zelbar
