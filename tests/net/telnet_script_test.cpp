// Plays every golden script in telnet_scripts/: whole, with each server
// chunk cut in two at every position, and one byte at a time. The output
// must not depend on where the chunks end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "telnet_script.h"

namespace zelbar::testing {
namespace {

std::string scripts_dir() { return std::string(ZELBAR_SOURCE_DIR) + "/tests/net/telnet_scripts"; }

// With the error code, a folder that cannot be opened gives an empty list instead of an exception.
// Sorting keeps the test order stable, since directory order is unspecified.
std::vector<std::string> script_names() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(scripts_dir(), error))
    if (entry.path().extension() == ".telnet") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class TelnetScriptTest : public ::testing::TestWithParam<std::string> {};

// The text in how tells which way of cutting the chunks produced a failure.
void expect_passes(const TelnetScript& script, const ChunkPlan& plan, const std::string& how) {
  std::vector<std::string> failures = play_telnet_script(script, plan);
  for (const std::string& failure : failures) ADD_FAILURE() << how << ": " << failure;
}

TEST_P(TelnetScriptTest, Plays) {
  TelnetScript script;
  script.name = GetParam();
  std::string error;
  ASSERT_TRUE(read_telnet_script(scripts_dir() + "/" + GetParam() + ".telnet", script, error)) << error;
  expect_passes(script, ChunkPlan{}, "whole chunks");
  // A script that already fails with whole chunks would mostly repeat the same failures for every
  // cut, so it stops here.
  if (!script.split || ::testing::Test::HasFailure()) return;
  ChunkPlan bytewise;
  bytewise.bytewise = true;
  expect_passes(script, bytewise, "one byte at a time");
  for (const ScriptLine& line : script.lines) {
    if (line.verb != "server") continue;
    std::string chunk;
    ASSERT_TRUE(parse_bytes(line.rest, chunk, error)) << error;
    // Both parts are kept non-empty: a 4-byte chunk is cut at 1, 2 and 3, a 1-byte chunk not at
    // all. Each cut replays the whole script, and the first failure ends the cutting.
    for (std::size_t at = 1; at < chunk.size() && !::testing::Test::HasFailure(); ++at) {
      ChunkPlan plan;
      plan.split_line = line.number;
      plan.split_at = at;
      expect_passes(script, plan, "line " + std::to_string(line.number) + " cut at " + std::to_string(at));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Golden, TelnetScriptTest, ::testing::ValuesIn(script_names()),
                         [](const ::testing::TestParamInfo<std::string>& script) {
                           std::string name = script.param;
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "new-environ" becomes "new_environ". Names must still differ after
                           // this, because duplicates are refused.
                           std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                           return name;
                         });

}  // namespace
}  // namespace zelbar::testing
