// Server text as the lines a screen reader hears, however the bytes arrive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/line_announcer.h"

namespace zelbar {
namespace {

// Runs all pieces through one announcer, so an escape sequence or a line cut between two pieces
// has to be carried over. flush_partial() is not called, so text without a line end gives nothing.
std::vector<std::string> announced(const std::vector<std::string_view>& pieces) {
  std::vector<std::string> lines;
  LineAnnouncer announcer([&](const std::string& line) { lines.push_back(line); });
  for (std::string_view piece : pieces) announcer.feed(piece);
  return lines;
}

TEST(LineAnnouncer, LinesWithoutSequencesOrControls) {
  struct Case {
    std::string_view bytes;
    std::vector<std::string> lines;
  };
  // A title sequence may end in BEL or in ESC and a backslash; either way the text after it is
  // kept. Bell and tab are dropped with no space in their place, hence "tabend".
  const Case cases[] = {
      {"\x1b[1;32mThe Prancing Pony\x1b[0m\r\n", {"The Prancing Pony"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"\x1b]0;title\x07hi\n", {"hi"}},
      {"\x1b]2;t\x1b\\x\n", {"x"}},
      {"bell\a tab\tend\n", {"bell tabend"}},
      {"\x1b" "7saved\x1b" "8\n", {"saved"}},
      {"no end yet", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(announced({c.bytes}), c.lines) << c.bytes;
}

TEST(LineAnnouncer, EverySplitGivesTheSameLines) {
  const std::string_view text = "\x1b[33mA troll\x1b[0m arrives.\r\n\x1b]0;t\x1b\\>\n";
  const std::vector<std::string> whole = announced({text});
  ASSERT_EQ(whole, (std::vector<std::string>{"A troll arrives.", ">"}));
  // Both ends are included, so an empty piece before or after the text is tried too.
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    EXPECT_EQ(announced({text.substr(0, cut), text.substr(cut)}), whole) << cut;
  }
  std::vector<std::string_view> bytes;
  for (std::size_t i = 0; i < text.size(); ++i) bytes.push_back(text.substr(i, 1));
  EXPECT_EQ(announced(bytes), whole);
}

TEST(LineAnnouncer, APromptIsAnnouncedWhenShown) {
  std::vector<std::string> lines;
  LineAnnouncer announcer([&](const std::string& line) { lines.push_back(line); });
  announcer.feed("HP:Healthy>");
  // The prompt has no line end, so it is held until this call; the second call finds nothing left
  // to announce.
  announcer.flush_partial();
  announcer.flush_partial();  // once
  EXPECT_EQ(lines, (std::vector<std::string>{"HP:Healthy>"}));
}

}  // namespace
}  // namespace zelbar
