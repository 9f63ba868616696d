// Typed text in its own colour: what the echo writes around the typed
// characters, and that the server's rendition is given back after them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/screen_rendition.h"
#include "input_fixture.h"

namespace zelbar::testing {
namespace {

const std::string kYellow = "\x1b[0;38;2;240;230;140m";

class EchoColourTest : public InputFixture {
 protected:
  EchoColourTest() {
    client->config().EchoColour = kDefaultEchoColour;
    input().select_local_discipline();
  }
};

struct EchoCase {
  const char* name;
  std::string server;  // what the server left on the screen before the typing
  std::vector<std::string_view> keystrokes;
  std::string echo;  // what the keystrokes wrote
};

TEST_F(EchoColourTest, EachEchoIsColouredAndEndsInTheServersRendition) {
  const std::string_view kBs = "\x7f";
  const EchoCase cases[] = {
      {"after plain text", "> ", {"a"}, kYellow + "a\x1b[0m"},
      {"after bold green", "\x1b[1;32mHP: ", {"a", "b"}, kYellow + "a\x1b[0;1;32m" + kYellow + "b\x1b[0;1;32m"},
      {"after extended colours", "\x1b[4;38;5;208;48;2;1;2;3m", {"x"},
       kYellow + "x\x1b[0;4;38;5;208;48;2;1;2;3m"},
      {"a control character's visible form", "\x1b[31m", {"\x0e"}, kYellow + "^N\x1b[0;31m"},
      {"backspace writes no colour", "\x1b[31m", {"a", kBs}, kYellow + "a\x1b[0;31m\b \b"},
      {"insertion echoes the rest of the line once", "\x1b[36m", {"a", "b", kLeft, "X"},
       kYellow + "a\x1b[0;36m" + kYellow + "b\x1b[0;36m" + kYellow + "Xb\x1b[0;36m"},
  };
  for (const EchoCase& c : cases) {
    key("\x15");
    receive("\x1b[0m\r\n" + c.server);
    echoed();
    for (std::string_view k : c.keystrokes) key(k);
    EXPECT_EQ(echoed(), c.echo) << c.name;
  }
}

TEST_F(EchoColourTest, AUtf8CharacterIsColouredWholeEvenWhenItsBytesComeApart) {
  client->config().CharacterSet = "UTF-8";
  receive("\x1b[35m");
  echoed();
  key("\xE2\x9C\x93");
  EXPECT_EQ(echoed(), kYellow + "\xE2\x9C\x93\x1b[0;35m");
  // The bytes of one character typed as separate keystrokes (as zelbar-cli
  // reads them): the character is echoed once whole, in one colour, since a
  // rendition between its bytes would break it.
  input().discipline_input("\xD0");
  input().discipline_input("\xBF");
  EXPECT_EQ(echoed(), kYellow + "\xD0\xBF\x1b[0;35m");
}

TEST_F(EchoColourTest, NoColourLeavesTheEchoAsItWas) {
  client->config().EchoColour.reset();
  receive("\x1b[1;31m");
  echoed();
  keys("ab");
  EXPECT_EQ(echoed(), "ab");
}

// Whatever the echo wrote, server text after it continues in the server's
// rendition: the rendition the screen is left in is the server's.
TEST_F(EchoColourTest, ServerTextAfterTypingKeepsItsRendition) {
  receive("\x1b[1;33;44mHP: ");
  keys("kill orc");
  key("\r");
  receive("You hit.\r\n");
  const std::string written = echoed();
  ASSERT_NE(written.find(kYellow + "k"), std::string::npos) << written;
  ScreenRendition after;
  after.feed("\x1b[1;33;44m");
  ScreenRendition everything;
  everything.feed("\x1b[1;33;44mHP: ");
  everything.feed(written);
  EXPECT_EQ(everything.restore_sequence(), after.restore_sequence());
  EXPECT_EQ(client->engine().screen_rendition().restore_sequence(), "\x1b[0;1;33;44m");
}

// An echo longer than the screen buffer is interpreted in parts on its
// way; the rendition followed is still the server's after it.
TEST_F(EchoColourTest, AnEchoLongerThanTheScreenBufferLeavesTheServersRendition) {
  receive("\x1b[1;33m> ");
  key(std::string(3000, 'x'));
  key(kHome);
  echoed();
  key("X");
  const std::string written = echoed();
  EXPECT_EQ(written.substr(0, kYellow.size() + 2), kYellow + "Xx") << written.substr(0, 40);
  EXPECT_EQ(written.substr(written.size() - 10), "x\x1b[0;1;33m");
  EXPECT_EQ(client->engine().screen_rendition().restore_sequence(), "\x1b[0;1;33m");
}

// A line hidden for server text and shown again is coloured again, and the
// server text between is not.
TEST_F(EchoColourTest, AShownAgainLineIsColouredAgain) {
  receive("\x1b[32m> ");
  keys("go");
  echoed();
  receive("A bird sings.\r\n> ");
  const std::string written = echoed();
  const std::size_t bird = written.find("A bird sings.");
  ASSERT_NE(bird, std::string::npos) << written;
  EXPECT_EQ(written.rfind(kYellow, bird), std::string::npos) << written;
  EXPECT_NE(written.find(kYellow + "go\x1b[0;32m", bird), std::string::npos) << written;
}

}  // namespace
}  // namespace zelbar::testing
