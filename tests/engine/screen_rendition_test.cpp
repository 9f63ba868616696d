// Following the rendition the screen's bytes leave in force, so that text
// the client adds can give the server's colours back after it.
#include "engine/screen_rendition.h"

#include <gtest/gtest.h>

#include <string>

namespace zelbar {
namespace {

// Serves the long run in the table: 16 bytes taken 120 times, 1920 in all. Each round sets 3 and
// ends it with 23 while 1 and 31 stay, so with the final 4 the result is 0;1;4;31.
std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// restore is the exact sequence expected, not just an equivalent one. It starts with 0, so it
// holds whatever was in force before; attributes follow in rising order, then colours, as
// 38;2;1;2;3;4 comes back as 0;4;38;2;1;2;3.
struct RenditionCase {
  const char* name;
  std::string written;
  std::string restore;
};

// Each row must end outside a sequence, since the test also asks for at_rest(). Literals such as
// "\x1b" "7" are split because a hex escape takes every hex digit after it.
const RenditionCase kCases[] = {
    {"nothing written", "plain text", "\x1b[0m"},
    {"bold red", "\x1b[1;31mHP:", "\x1b[0;1;31m"},
    {"each rendition in its order", "\x1b[53;9;8;7;6;5;4;3;2;1;21m", "\x1b[0;1;2;3;4;5;6;7;8;9;21;53m"},
    {"reset by 0", "\x1b[1;31mx\x1b[0m", "\x1b[0m"},
    {"reset by no parameter", "\x1b[4;44m\x1b[m", "\x1b[0m"},
    {"reset in the middle", "\x1b[1;31;0;32m", "\x1b[0;32m"},
    {"ends of renditions", "\x1b[1;2;3;4;5;7;9;53m\x1b[22;23;24;25;27;29;55m", "\x1b[0m"},
    {"24 ends both underlines", "\x1b[4;21m\x1b[24m", "\x1b[0m"},
    {"default colours", "\x1b[31;42m\x1b[39m", "\x1b[0;42m"},
    {"the last colour wins", "\x1b[31m\x1b[32m\x1b[96;105m", "\x1b[0;96;105m"},
    {"256 colours", "\x1b[38;5;208;48;5;17m", "\x1b[0;38;5;208;48;5;17m"},
    {"true colour", "\x1b[38;2;1;2;3;4m", "\x1b[0;4;38;2;1;2;3m"},
    {"colon forms as written", "\x1b[38:2::1:2:3;58:5:9m", "\x1b[0;38:2::1:2:3;58:5:9m"},
    {"underline colour ended", "\x1b[58;5;9m\x1b[59m", "\x1b[0m"},
    {"a colour cut short is ignored", "\x1b[33m\x1b[38;2;1m", "\x1b[0;33m"},
    {"an unknown colour kind takes its number", "\x1b[38;7;31m", "\x1b[0;31m"},
    {"other sequences change nothing", "\x1b[32m\x1b[2J\x1b[1;1H\x1b[?25l\x1b[>c\x1b]0;title\x07", "\x1b[0;32m"},
    {"a private m is no rendition", "\x1b[?1m\x1b[>4;2m", "\x1b[0m"},
    {"an intermediate makes it another sequence", "\x1b[1 m", "\x1b[0m"},
    {"CAN abandons the sequence", "\x1b[31\x18m", "\x1b[0m"},
    {"ESC starts again", "\x1b[31\x1b[4m", "\x1b[0;4m"},
    {"DECSC and DECRC keep it", "\x1b[33m\x1b" "7\x1b[44;1m\x1b" "8", "\x1b[0;33m"},
    {"SCOSC and SCORC keep it", "\x1b[35m\x1b[s\x1b[0m\x1b[u", "\x1b[0;35m"},
    {"RIS resets", "\x1b[33m\x1b" "c", "\x1b[0m"},
    {"an endless parameter is dropped", "\x1b[32m\x1b[" + std::string(300, '1') + "m", "\x1b[0;32m"},
    {"a long run without a reset", repeated("\x1b[1m\x1b[3;31m\x1b[23m", 120) + "\x1b[4m", "\x1b[0;1;4;31m"},
    {"a colour cut short at the end of one sequence", "\x1b[33;38;5m\x1b[208m", "\x1b[0;33m"},
};

TEST(ScreenRendition, RestoresWhatTheBytesLeftInForceHoweverTheyArrive) {
  for (const RenditionCase& c : kCases) {
    // Both ends are included, so one of the two feeds may be empty. A sequence cut anywhere must
    // carry its state into the second call.
    for (std::size_t cut = 0; cut <= c.written.size(); ++cut) {
      ScreenRendition rendition;
      rendition.feed(std::string_view(c.written).substr(0, cut));
      rendition.feed(std::string_view(c.written).substr(cut));
      EXPECT_EQ(rendition.restore_sequence(), c.restore) << c.name << ", cut at " << cut;
      EXPECT_TRUE(rendition.at_rest()) << c.name;
    }
  }
}

TEST(ScreenRendition, RestoringGivesTheSameRenditionBack) {
  ScreenRendition rendition;
  rendition.feed("\x1b[1;4;38;5;99;48;2;9;8;7m");
  const std::string restore = rendition.restore_sequence();
  // The leading 0 drops bold, underline and background too, so the restore has more to bring back
  // than the foreground colour.
  rendition.feed("\x1b[0;38;2;240;230;140mtyped");
  rendition.feed(restore);
  EXPECT_EQ(rendition.restore_sequence(), restore);
}

TEST(ScreenRendition, AnUnfinishedSequenceIsNotAtRest) {
  for (const char* unfinished : {"\x1b", "\x1b[", "\x1b[3", "\x1b[?25", "\x1b[1 "}) {
    ScreenRendition rendition;
    rendition.feed(unfinished);
    // The + 1 skips the ESC, which would otherwise reach the terminal with the failure message;
    // for the lone ESC it leaves an empty string.
    EXPECT_FALSE(rendition.at_rest()) << unfinished + 1;
  }
}

}  // namespace
}  // namespace zelbar
