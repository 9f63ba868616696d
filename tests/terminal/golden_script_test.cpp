// One test per script in scripts/: each must pass with its pushes whole,
// byte by byte, and cut in two at every position.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "golden_script.h"

namespace zelbar::testing {
namespace {


// Tells the plans apart in a failure message, for example "push 2 cut at 5". ONE_CUT leaves the
// switch because its text needs the plan's two numbers.
std::string describe(const SplitPlan& plan) {
  switch (plan.kind) {
    case SplitPlan::Kind::WHOLE: return "whole pushes";
    case SplitPlan::Kind::EVERY_BYTE: return "byte by byte";
    case SplitPlan::Kind::ONE_CUT: break;
  }
  return "push " + std::to_string(plan.push) + " cut at " + std::to_string(plan.at);
}

class GoldenScriptTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenScriptTest, Passes) {
  std::ifstream in(golden_script_dir() / (GetParam() + ".term"));
  // Stops here on an unreadable file, which would otherwise be parsed as an empty text.
  ASSERT_TRUE(in) << "cannot read " << GetParam();
  std::stringstream text;
  text << in.rdbuf();
  const GoldenScript script = parse_golden_script(text.str());
  ASSERT_EQ(script.error, "");
  // The assertion in the loop ends the test at the first failing plan, so the message lists the
  // failures of that one plan and later plans do not run.
  for (const SplitPlan& plan : split_plans(script)) {
    const std::vector<std::string> failures = run_golden_script(script, plan);
    std::string all;
    for (const auto& f : failures) all += "\n  " + f;
    ASSERT_TRUE(failures.empty()) << describe(plan) << ":" << all;
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenScriptTest, ::testing::ValuesIn(golden_script_names()),
                         [](const ::testing::TestParamInfo<std::string>& script) {
                           // Test names may hold only letters, digits and underscores, so "a-b"
                           // becomes "a_b". Two scripts that differ only in such characters would
                           // get the same name, which the framework rejects.
                           std::string name = script.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace zelbar::testing
