// The golden scripts through the escape parser alone: the event stream must
// not depend on where the bytes are cut, must describe the bytes fully (no
// control inside a print run), and applied to the state layer must meet the
// script's expectations.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "golden_script.h"
#include "parser_recorder.h"

namespace zelbar::testing {
namespace {


// The script's pushes in order; no setting changes the syntax.
std::vector<std::string> pushes_of(const std::string& name) {
  std::ifstream in(golden_script_dir() / (name + ".term"));
  std::stringstream text;
  text << in.rdbuf();
  const GoldenScript script = parse_golden_script(text.str());
  EXPECT_EQ(script.error, "");
  std::vector<std::string> pushes;
  for (const ScriptStep& step : script.steps)
    if (step.command == "push" && !step.words.empty()) pushes.push_back(step.words[0]);
  return pushes;
}

// Feeds the pushes, each cut at the given positions of the whole stream.
std::vector<std::string> events_of(const std::vector<std::string>& pushes, const std::vector<std::size_t>& cuts) {
  ParserRecorder recorder;
  std::size_t start = 0;
  auto cut = cuts.begin();
  for (const std::string& push : pushes) {
    std::size_t from = 0;
    for (; cut != cuts.end() && *cut < start + push.size(); ++cut) {
      if (*cut <= start + from) continue;
      recorder.feed(push.substr(from, *cut - start - from));
      from = *cut - start;
    }
    recorder.feed(push.substr(from));
    start += push.size();
  }
  return recorder.events;
}

class TerminalParserGolden : public ::testing::TestWithParam<std::string> {};

TEST_P(TerminalParserGolden, SameEventsHoweverTheBytesAreCut) {
  const std::vector<std::string> pushes = pushes_of(GetParam());
  std::size_t total = 0;
  for (const auto& push : pushes) total += push.size();
  const std::vector<std::string> expected = events_of(pushes, {});
  std::vector<std::size_t> every;
  for (std::size_t i = 1; i < total; ++i) every.push_back(i);
  ASSERT_EQ(events_of(pushes, every), expected) << "byte by byte";
  for (std::size_t at = 1; at < total; ++at) ASSERT_EQ(events_of(pushes, {at}), expected) << "cut at " << at;
}

TEST_P(TerminalParserGolden, PrintRunsHoldNoControls) {
  for (const std::string& event : events_of(pushes_of(GetParam()), {})) {
    if (event.rfind("print ", 0) != 0) continue;
    // visible() shows bytes outside 0x20-0x7E as \xHH: C0 and DEL must not appear.
    for (std::size_t at = event.find("\\x"); at != std::string::npos; at = event.find("\\x", at + 1)) {
      const int value = std::stoi(event.substr(at + 2, 2), nullptr, 16);
      EXPECT_TRUE(value >= 0x80 || value == '\\') << event;
    }
  }
}

// The script's own expectations hold when a standalone parser produces the
// events and only the state layer of the terminal applies them.
TEST_P(TerminalParserGolden, ScriptPassesThroughAStandaloneParser) {
  std::ifstream in(golden_script_dir() / (GetParam() + ".term"));
  std::stringstream text;
  text << in.rdbuf();
  const GoldenScript script = parse_golden_script(text.str());
  for (SplitPlan plan : split_plans(script)) {
    plan.standalone_parser = true;
    const std::vector<std::string> failures = run_golden_script(script, plan);
    std::string all;
    for (const auto& f : failures) all += "\n  " + f;
    ASSERT_TRUE(failures.empty()) << "plan " << static_cast<int>(plan.kind) << " " << plan.push << " " << plan.at << all;
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, TerminalParserGolden, ::testing::ValuesIn(golden_script_names()),
                         [](const ::testing::TestParamInfo<std::string>& script) {
                           std::string name = script.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace zelbar::testing
