// zelbar-cli and the delayed labels: its 100 ms tick fires them while the
// input stays open, and a failing command does not end the run.
#include <gtest/gtest.h>

#include "support/cli_runner.h"

#include <cstdio>
#include <regex>
#include <string>

namespace zelbar {
namespace {

// Runs zelbar-cli offline with `lines` on a standard input that stays open
// for `open_seconds` more, and returns what it wrote.
std::string run_cli_slowly(const std::string& lines, double open_seconds) {
  return testing::run_offline_cli(lines, "", open_seconds).output;
}

const char* const kNewLabel = R"(#new #at \(\d\d:\d\d:\d\d\) #in \([01]\) `x' #print hi\r\n)";

TEST(CliDelayedLabels, ALabelFiresAboutASecondLater) {
  std::string out = run_cli_slowly("#in x (1) #print hi\n", 1.6);
  EXPECT_TRUE(std::regex_match(out, std::regex(std::string(kNewLabel) + "#now \\[#print hi\\]\r\nhi\r\n")))
      << out;
}

TEST(CliDelayedLabels, ALabelNotYetDueDoesNotFireWhenTheInputEnds) {
  std::string out = run_cli_slowly("#in x (1) #print hi\n", 0);
  EXPECT_TRUE(std::regex_match(out, std::regex(kNewLabel))) << out;
}

TEST(CliDelayedLabels, AFailingCommandReportsAndTheNextLineRuns) {
  std::string out = run_cli_slowly("#print (1/0)\n#print next\n", 0);
  EXPECT_EQ(out, "#print: #error: division by zero.\r\nnext\r\n");
}

}  // namespace
}  // namespace zelbar
