// Displayed text in the capture and the movie, directly and through the
// delay ring.
#include <gtest/gtest.h>

#include <string>

#include "logs_fixture.h"

namespace zelbar::testing {
namespace {

// Command messages are displayed text too: they stay off here, and the ring
// is sized directly, without the empty line that "#setvar" shows.
class ScreenLogsTest : public LogsFixture {
 protected:
  ScreenLogsTest() { engine().options().set(kOptionInfo, false); }
  void ring(std::int32_t size) { set_buffer_size(client->logs(), size); }
};

TEST_F(ScreenLogsTest, CaptureHoldsTheDisplayedTextWithItsLineEnds) {
  struct Case {
    const char* shown;
    const char* captured;
  } cases[] = {
      {"ab\nc", "ab\nc"},
      {"ab\r\nc\r\n", "ab\nc\n"},
      {"x\vy\fz", "x\v\ny\f\nz"},  // VT and FF are written themselves, then a line feed
      {"\n\n", "\n\n"},
      {"a\x1b", "a"},  // control bytes are not displayed text
  };
  // All cases reuse one file name, and each expects only its own text, so starting a capture must
  // replace what the file held.
  for (const Case& c : cases) {
    type("#capture cap.txt");
    display(c.shown);
    type("#capture");
    EXPECT_EQ(file("cap.txt"), c.captured) << c.shown;
  }
}

// The second line arrives in two parts; the capture must join them without a line end between.
TEST_F(ScreenLogsTest, ServerLinesReachTheCaptureAsDisplayed) {
  type("#capture cap.txt");
  receive("first line\r\nsecond");
  receive(" line\r\n");
  screen();
  type("#capture");
  EXPECT_EQ(file("cap.txt"), "first line\nsecond line\n");
}

// LoggingScreen logs byte by byte, so "ab" becomes two prompt entries, and a line feed becomes a
// line entry with no text. A sleep entry holds the seconds since the previous piece: 5002 - 5000
// gives 2, then 5003 - 5002 gives 1.
TEST_F(ScreenLogsTest, MovieHasLinePromptAndSleepEntries) {
  platform.now = 5000;
  type("#movie m.txt");
  display("ab");
  platform.now = 5002;
  display("c\n");
  platform.now = 5003;
  display("\n");
  type("#movie");
  EXPECT_EQ(file("m.txt"),
            "prompt a\nprompt b\n"
            "sleep 2\nprompt c\nline \n"
            "sleep 1\nline \n");
}

TEST_F(ScreenLogsTest, MovieWithinOneSecondHasNoSleep) {
  platform.now = 7000;
  type("#movie m.txt");
  display("hi\r\n");
  type("#movie");
  EXPECT_EQ(file("m.txt"), "prompt h\nprompt i\nline \n");
}

// Calls the log directly, so a piece can be longer than one byte. The last argument decides the
// tail only: with false "three" is a prompt and the capture gets no line end, so the next "one"
// follows it directly; with true "three" is a line.
TEST_F(ScreenLogsTest, OneCallCutsItsTextAtEachLineFeed) {
  type("#movie m.txt");
  type("#capture c.txt");
  const std::string text = "one\ntwo\nthree";
  logs().log_screen_text(reinterpret_cast<const unsigned char*>(text.data()), text.size(), false);
  logs().log_screen_text(reinterpret_cast<const unsigned char*>(text.data()), text.size(), true);
  type("#movie");
  type("#capture");
  EXPECT_EQ(file("m.txt"), "line one\nline two\nprompt three\nline one\nline two\nline three\n");
  EXPECT_EQ(file("c.txt"), "one\ntwo\nthreeone\ntwo\nthree\n");
}

TEST_F(ScreenLogsTest, RingHoldsTextShownBeforeTheCaptureStarted) {
  ring(1000);
  display("before\n");
  type("#capture cap.txt");
  display("after\n");
  EXPECT_EQ(file("cap.txt"), "");  // still in the ring
  type("#capture");
  EXPECT_EQ(file("cap.txt"), "before\nafter\n");
}

// Each byte is a piece of its own and takes more of the ring than its one byte of text: 61 pieces
// fit in 1000 bytes. Of the 100 shown, the first 39 are dropped, so the capture begins with byte
// 0x80 + 39.
TEST_F(ScreenLogsTest, FullRingDropsTheOldestPiecesWhileNoFileIsOpen) {
  ring(1000);
  std::string shown;
  // Values from 0x80 up pass LoggingScreen's filter, and being distinct they show exactly which
  // pieces were kept.
  for (int i = 0; i < 100; ++i) shown += static_cast<char>(0x80 + i);  // each one different
  display(shown);
  type("#capture cap.txt");
  type("#capture");
  EXPECT_EQ(file("cap.txt"), shown.substr(100 - 61));
}

// 70 pieces are more than the 61 that fit, so some leave the ring while the capture is open. They
// must go to the file, ahead of the rest that is flushed at the end.
TEST_F(ScreenLogsTest, TextPushedOutOfTheRingGoesToTheOpenFile) {
  ring(1000);
  type("#capture cap.txt");
  std::string shown(70, 'x');
  display(shown);
  type("#capture");
  EXPECT_EQ(file("cap.txt"), shown);
}

// Pins the limit for a ring of 1000 bytes: a piece of 999 bytes is refused, one of 998 is kept.
// The message appears although the info option is off.
TEST_F(ScreenLogsTest, PieceTooLongForTheRingIsDiscardedWithAMessage) {
  ring(1000);
  type("#capture cap.txt");
  std::string long_text(999, 'x');
  logs().log_screen_text(reinterpret_cast<const unsigned char*>(long_text.data()), long_text.size(), false);
  EXPECT_EQ(screen(), "#line too long, discarded from movie/capture buffer\r\n");
  std::string fits(998, 'y');
  logs().log_screen_text(reinterpret_cast<const unsigned char*>(fits.data()), fits.size(), true);
  type("#capture");
  // The message, displayed after the capture started, was pushed out first.
  EXPECT_EQ(file("cap.txt"), "#line too long, discarded from movie/capture buffer\n" + fits + "\n");
}

// The wait before the oldest piece has no meaning in a new movie, so it is left out. The wait
// between the two pieces stays: 104 - 100 gives "sleep 4".
TEST_F(ScreenLogsTest, StartingAMovieDropsTheSleepBeforeItsFirstPiece) {
  ring(1000);
  platform.now = 100;
  display("a");  // the first text ever waited since the epoch
  platform.now = 104;
  display("b");
  type("#movie m.txt");
  type("#movie");
  EXPECT_EQ(file("m.txt"), "prompt a\nsleep 4\nprompt b\n");
}

// The rows run in order on one client, so each starts from the size the row before left. A refused
// size keeps the old one, and setting the present size again gives no message. With info off the
// resize still happens, but silently.
TEST_F(ScreenLogsTest, BufferSizeMessages) {
  engine().options().set(kOptionInfo, true);
  struct Case {
    const char* line;
    const char* screen;
    int size;
  } cases[] = {
      {"#setvar buffer=500", "\r\n#buffer size must be 0 (zero) or >= 1000\r\n", 0},
      {"#setvar buffer=-1", "\r\n#buffer size must be 0 (zero) or >= 1000\r\n", 0},
      {"#setvar buffer=1000", "\r\n#buffer resized to 1000 bytes\r\n", 1000},
      {"#setvar buffer=1000", "\r\n", 1000},
      {"#setvar buffer=500", "\r\n#buffer size must be 0 (zero) or >= 1000\r\n", 1000},
      {"#setvar buffer=4096", "\r\n#buffer resized to 4096 bytes\r\n", 4096},
      {"#setvar buffer=0", "\r\n#buffer resized to 0 bytes (disabled)\r\n", 0},
      {"#option -info", "", 0},
      {"#setvar buffer=2000", "\r\n", 2000},
  };
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(screen(), c.screen) << c.line;
    EXPECT_EQ(delay_buffer_size(client->logs()), c.size) << c.line;
  }
  type("#setvar");
  // 23 characters are just the leading line end and the buffer entry, so whatever is listed after
  // it does not matter.
  EXPECT_EQ(screen().substr(0, 23), "\r\n#setvar buffer=2000\r\n");
}

// Text held by a ring must reach the file before the ring is replaced or removed; otherwise "one"
// or "two" would be lost or come after "three".
TEST_F(ScreenLogsTest, ResizingOrDisablingTheRingFlushesIt) {
  type("#capture cap.txt");
  ring(1000);
  display("one\n");
  ring(2000);
  display("two\n");
  ring(0);
  display("three\n");  // straight to the file now
  type("#capture");
  EXPECT_EQ(file("cap.txt"), "one\ntwo\nthree\n");
}

// A record alone does not ask for screen text; a ring does even with no file open, since a later
// capture or movie may take its content.
TEST_F(ScreenLogsTest, NothingIsWantedWithoutRingOrFile) {
  EXPECT_FALSE(logs().screen_text_wanted());
  type("#record r.txt");
  EXPECT_FALSE(logs().screen_text_wanted());
  ring(1000);
  EXPECT_TRUE(logs().screen_text_wanted());
  ring(0);
  type("#movie m.txt");
  EXPECT_TRUE(logs().screen_text_wanted());
}

// The record ends with "#quit" itself, so the typed line is recorded before the command closes the
// logs.
TEST_F(ScreenLogsTest, QuitFlushesTheRingAndClosesEveryLog) {
  ring(1000);
  type("#capture cap.txt");
  type("#movie m.txt");
  type("#record r.txt");
  display("bye\n");
  type("#quit");
  EXPECT_EQ(file("cap.txt"), "bye\n");
  EXPECT_EQ(file("m.txt"), "prompt b\nprompt y\nprompt e\nline \n");
  EXPECT_EQ(file("r.txt"), "#quit\n");
  EXPECT_FALSE(logs().capture().is_open());
  EXPECT_FALSE(logs().movie().is_open());
  EXPECT_FALSE(logs().record().is_open());
  EXPECT_EQ(platform.close_requests, 1);
}

// No "#capture" ends the log here: destroying the client must flush the ring while the file is
// still open.
TEST_F(ScreenLogsTest, EndingTheClientKeepsWhatTheRingHeld) {
  ring(1000);
  type("#capture cap.txt");
  display("last words\n");
  client.reset();
  EXPECT_EQ(file("cap.txt"), "last words\n");
}

}  // namespace
}  // namespace zelbar::testing
