// Inputs the fuzzer once broke the terminal with, and its corpus, replayed
// through the same driver: each must leave the screen's invariants intact.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/saved_inputs.h"
#include "terminal_fuzz_driver.h"

namespace zelbar {
namespace {

std::filesystem::path regression_dir() {
  return std::filesystem::path(ZELBAR_SOURCE_DIR) / "tests/terminal/fuzz_regressions";
}

// The names become test names, so file stems must be unique and use only characters gtest accepts
// there. Directory order is unspecified; sorting keeps the test order stable.
std::vector<std::string> regression_names() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(regression_dir()))
    if (entry.path().extension() == ".bin") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class FuzzRegressionTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzRegressionTest, KeepsInvariants) {
  std::ifstream in(regression_dir() / (GetParam() + ".bin"), std::ios::binary);
  ASSERT_TRUE(in);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The driver reports a problem as text, and an empty result is the pass.
  EXPECT_EQ(drive_terminal(data.data(), data.size()), "");
}

INSTANTIATE_TEST_SUITE_P(Saved, FuzzRegressionTest, ::testing::ValuesIn(regression_names()),
                         [](const ::testing::TestParamInfo<std::string>& script) { return script.param; });

// What a fuzzing run covered (UTF-8, the colour forms, the cells' extras
// table), kept so that a change to the cells meets it again.
TEST(TerminalFuzzCorpus, EverySavedInputKeepsInvariants) {
  testing::replay_saved_inputs(ZELBAR_SOURCE_DIR, {"fuzz/corpus/terminal"}, drive_terminal);
}

}  // namespace
}  // namespace zelbar
