// The real terminal handing its displayed text to the logs: what the
// capture and the movie get from server text with controls and escapes.
#include <gtest/gtest.h>

#include <string>

#include "logs_fixture.h"
#include "terminal/terminal.h"

namespace zelbar::testing {
namespace {

// Forwards the terminal's screen text to the engine's logs, as the client does.
class LogsTerminalHost : public TerminalHost {
 public:
  explicit LogsTerminalHost(ScreenTextLog& log) : log_(log) {}
  void send_typed(const unsigned char*, std::size_t) override {}
  void log_screen_text(const unsigned char* bytes, std::size_t count, bool line_end) override {
    log_.log_screen_text(bytes, count, line_end);
  }
  bool screen_text_wanted() override { return log_.screen_text_wanted(); }
  void terminal_width_changed(int) override {}
  void select_passthrough_discipline(bool) override {}

 private:
  ScreenTextLog& log_;
};

class TerminalScreen : public ScreenSink {
 public:
  explicit TerminalScreen(Terminal& terminal) : terminal_(terminal) {}
  void terminal_flush(const unsigned char* bytes, std::size_t count) override { terminal_.terminal_flush(bytes, count); }

 private:
  Terminal& terminal_;
};

class TerminalCapture : public LogsFixture {
 protected:
  TerminalCapture() : host(logs()), terminal(platform, client->config(), host), terminal_screen(terminal) {
    terminal.terminal_resize(24, 80, 100);
    client->set_screen_sink(&terminal_screen);
    engine().options().set(kOptionInfo, false);
  }
  LogsTerminalHost host;
  Terminal terminal;
  TerminalScreen terminal_screen;
};

TEST_F(TerminalCapture, CaptureAndMovieOfServerText) {
  platform.now = 2000;
  type("#capture c.txt");
  type("#movie m.txt");
  receive("\x1b[1;31mred\x1b[0m\r\n");
  client->flush_screen();  // the idle flush of the main loop
  platform.now = 2003;
  receive("x\vy\fz\r\n> ");
  client->flush_screen();
  type("#capture");
  type("#movie");
  EXPECT_EQ(file("c.txt"), "red\nx\v\ny\f\nz\n> ");
  EXPECT_EQ(file("m.txt"),
            "prompt r\nprompt e\nprompt d\nline \n"
            "sleep 3\nprompt x\nline \v\nprompt y\nline \f\nprompt z\nline \nprompt >\nprompt  \n");
}

TEST_F(TerminalCapture, CaptureHoldsTheShownServerLinesAndNoneAnActionSwallowed) {
  type("#action >r rabbit=hop");
  type("#option -echo");  // the action's "[hop]" would be displayed text too
  type("#capture c.txt");
  receive("You see a rabbit.\r\nnothing\r\n");
  receive("a fox\r\n");
  client->flush_screen();
  type("#capture");
  EXPECT_EQ(file("c.txt"), "nothing\na fox\n");
  EXPECT_EQ(sent(), "hop\n");
}

// The typed text's colour is a rendition like the server's: the capture
// keeps the text the screen shows, the typed line among it, without either.
TEST_F(TerminalCapture, CaptureHoldsTypedTextWithoutItsColour) {
  client->config().EchoColour = kDefaultEchoColour;
  type("#capture c.txt");
  receive("\x1b[32m> ");
  client->input().select_local_discipline();
  for (char key : std::string("look\r")) client->input().discipline_input(std::string_view(&key, 1));
  receive("You see.\r\n");
  client->flush_screen();
  type("#capture");
  EXPECT_EQ(file("c.txt"), "> look\nYou see.\n");
}

}  // namespace
}  // namespace zelbar::testing
