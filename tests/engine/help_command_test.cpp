// "#help": the command list, pages found as the command table finds commands,
// topics, and the help file kept complete and printable.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/command_table.h"
#include "engine/help_texts.h"
#include "support/client_fixture.h"

namespace zelbar::testing {
namespace {

class Help : public ClientFixture {};

TEST_F(Help, EveryCommandHasItsSectionAndEverySectionItsCommand) {
  for (const CommandEntry& entry : command_table())
    EXPECT_TRUE(command_help(entry.name)) << "no help section for #" << entry.name;
  for (const HelpSection& section : help_sections())
    if (!section.topic) {
      EXPECT_LT(command_row(section.name), command_table().size()) << "#" << section.name;
    }
}

TEST_F(Help, TopicsHaveATitleAndABody) {
  int topics = 0;
  for (const HelpSection& section : help_sections()) {
    if (!section.topic) continue;
    ++topics;
    EXPECT_FALSE(section.title.empty()) << section.name;
    EXPECT_FALSE(section.body.empty()) << section.name;
  }
  EXPECT_GT(topics, 0);
}

// The texts go to the terminal as written: bytes in the display character
// set, lines that fit 80 columns.
TEST_F(Help, HelpFileIsAsciiAndFitsTheScreen) {
  std::string_view text = help_source();
  int line = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n') {
      EXPECT_TRUE(text[i] >= ' ' && text[i] < 127) << "line " << line;
      continue;
    }
    EXPECT_LT(i - start, 80u) << "line " << line;
    start = i + 1;
    ++line;
  }
}

TEST_F(Help, ListShowsEveryRowInTableOrder) {
  type("#help");
  std::string shown = screen();
  std::size_t at = 0;
  for (const CommandEntry& entry : command_table()) {
    std::string row = "\r\n#" + std::string(entry.name) + " ";
    std::size_t found = shown.find(row, at);
    ASSERT_NE(found, std::string::npos) << row;
    at = found + row.size();
  }
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (shown[i] == '\n') {
      EXPECT_TRUE(i > 0 && shown[i - 1] == '\r' && (i < 2 || shown[i - 2] != '\r')) << i;
    }
}

TEST_F(Help, PagesAreFoundAsCommandsAreTyped) {
  struct Case {
    const char* word;
    const char* first_line;
  } cases[] = {
      {"a", "#action "},        {"al", "#alias "},
      {"h", "#hilite "},        {"he", "#help "},
      {"his", "#history "},     {"#al", "#alias "},
      {"rebindA", "#rebindALL "}, {"q", "#qui "},
      {"42", "#17 command"},    {"(", "# (expr)"},
      {"(expr)", "# (expr)"},   {"pat", "#patterns - "},
      {"SPEED", "#speedwalk - "}, {"var", "#var "},
      {"variables", "#variables - "},
  };
  for (const Case& c : cases) {
    type(std::string("#help ") + c.word);
    std::string shown = screen();
    EXPECT_EQ(shown.substr(0, std::string(c.first_line).size()), c.first_line) << c.word;
    EXPECT_NE(shown.find("\r\n\r\n"), std::string::npos) << c.word << ": the explanation follows";
  }
}

TEST_F(Help, UnknownNamesSaySo) {
  for (const char* word : {"xyz", "ALIAS", "0", "topicsx"}) {
    type(std::string("#help ") + word);
    EXPECT_EQ(screen(), std::string("#no help on `") + word +
                            "' (#help lists the commands, #help topics the topics)\r\n");
  }
}

TEST_F(Help, TopicsListsEveryTopic) {
  type("#help topics");
  std::string shown = screen();
  for (const HelpSection& section : help_sections())
    if (section.topic) {
      EXPECT_NE(shown.find("  " + std::string(section.name) + " "), std::string::npos) << section.name;
    }
}

// The example lines of a section: indented by four after "Example:", a
// remark after three spaces left out.
std::vector<std::string> examples(const HelpSection& section) {
  std::vector<std::string> lines;
  std::string_view body = section.body;
  std::size_t start = body.find("Example:\n");
  if (start == std::string_view::npos) return lines;
  body.remove_prefix(start + 9);
  while (body.substr(0, 4) == "    ") {
    std::string_view line = body.substr(4, body.find('\n') - 4);
    lines.emplace_back(line.substr(0, line.find("   ")));
    body.remove_prefix(std::min(body.size(), body.find('\n') + 1));
  }
  return lines;
}

// What the help shows as an example must work as shown.
TEST_F(Help, ExamplesRunWithoutErrors) {
  // Examples write files (#capture, #write): into a directory of the test's own.
  std::filesystem::path scratch = std::filesystem::path(::testing::TempDir()) / "help_examples";
  std::filesystem::create_directories(scratch);
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(scratch);
  int count = 0;
  for (const HelpSection& section : help_sections()) {
    // The lines of one section build on each other; sections do not.
    SessionConfig config = test_session_config();
    config.WendleDir = scratch.string() + "/";
    client = std::make_unique<Client>(platform, config);
    client->set_screen_sink(&screen_sink);
    client->set_connection(&connection);
    client->start(false);
    screen();
    for (const std::string& line : examples(section)) {
      ++count;
      type(line);
      std::string shown = screen();
      for (const char* fault : {"#unknown", "#error", "syntax", "#no such"})
        EXPECT_EQ(shown.find(fault), std::string::npos) << section.name << ": " << line << "\n" << shown;
    }
  }
  EXPECT_GT(count, 40);
  client.reset();  // closes the capture before its directory goes
  std::filesystem::current_path(before);
  std::filesystem::remove_all(scratch);
}

// Adding "#help" must not change what existing abbreviations run.
TEST_F(Help, AbbreviationsKeepTheirCommands) {
  type("#h bold");
  EXPECT_EQ(screen().substr(0, 33), "#input highlighting is now \x1b[1mon");
  type("#he");
  EXPECT_EQ(screen().substr(0, 6), "#help ");
}

}  // namespace
}  // namespace zelbar::testing
