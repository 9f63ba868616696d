// zelbar-cli --screen: the output goes through the terminal emulator and the
// final screen is printed, one line per row, trailing blanks removed.
#include <gtest/gtest.h>

#include <thread>

#include "../net/loopback.h"
#include "processes.h"
#include "settings/scrollback_limit.h"
#include "settings/session_config.h"
#include "settings/session_name.h"
#include "settings/session_settings.h"
#include "settings/session_store.h"

namespace zelbar::testing {
namespace {

TEST(ScreenOption, PrintsTheFinalScreenAndAnswersTheHost) {
  ScratchDir dir;
  LoopbackListener server;
  std::string received;
  std::thread script([&] {
    if (!server.accept_client()) return;
    // The server echoes, so typed bytes and answers go straight to it.
    server.send("\xff\xfb\x01\x1b[2J\x1b[HHello\x1b[3;5HWor");
    ::usleep(20000);
    server.send("ld\x1b[1;31m!\r\n\x1b[6n");
    // Up to five seconds for the cursor report.
    for (int i = 0; i < 50 && received.find("\x1b[4;1R") == std::string::npos; ++i)
      received += server.receive(100);
    server.close_client();
  });
  CliRun run = run_cli(dir, {"--screen", "20x5", "127.0.0.1", std::to_string(server.port())}, "");
  script.join();
  EXPECT_EQ(run.status, 0) << run.err;
  // The closing message is on the screen too (and scrolls it, wrapped at 20).
  EXPECT_EQ(run.out, "\n    World!\n#connection closed b\ny the server.\n\n");
  EXPECT_NE(received.find("\x1b[4;1R"), std::string::npos) << received;
}

TEST(ScreenOption, WrapsAtTheGivenWidthWithoutAConnection) {
  ScratchDir dir;
  CliRun run = run_cli(dir, {"--screen", "10x3"}, "#print 0123456789abc\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "0123456789\nabc\n\n");
}

// A stored ScrollbackLines beyond what an 80-column terminal holds is said
// once when the client starts, and the emulator keeps the largest that fits.
TEST(ScreenOption, AStoredScrollbackTooLargeForTheWindowIsSaidOnce) {
  ScratchDir dir;
  {
    SessionStore store(dir.file("zelbar/sessions.sqlite3"));
    SessionSettings settings(store, default_session_config());
    SessionConfig config = settings.defaults();
    config.TermWidth = 80;
    config.TermHeight = 24;
    config.ScrollbackLines = 5000000;
    ASSERT_TRUE(settings.save_session_settings(kDefaultSessionName, false, config));
  }
  const std::string most = std::to_string(most_scrollback_lines(24, 80));
  const std::string message = "#5000000 lines of scrollback are more than a window of 80 columns can hold (at most " +
                              most + "). The scrollback keeps " + most + " lines.";
  for (const char* screen : {"", "200x5"}) {
    SCOPED_TRACE(*screen ? "with --screen" : "on standard output");
    std::vector<std::string> args;
    if (*screen) args = {"--screen", screen};
    CliRun run = run_cli(dir, args, "");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::size_t said = run.out.find(message);
    ASSERT_NE(said, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("lines of scrollback", said + message.size()), std::string::npos) << run.out;
  }
}

// Reads until the text arrives or about five seconds pass.
bool wait_for(LoopbackListener& server, std::string& received, const std::string& text) {
  for (int i = 0; i < 50 && received.find(text) == std::string::npos; ++i) received += server.receive(100);
  return received.find(text) != std::string::npos;
}

TEST(ScreenOption, CharsetNegotiatesUtf8AndTheScreenPrintsIt) {
  ScratchDir dir;
  LoopbackListener server;
  std::string received;
  bool accepted = false;
  std::thread script([&] {
    if (!server.accept_client()) return;
    server.send("\xff\xfb\x2a");  // IAC WILL CHARSET
    if (!wait_for(server, received, "\xff\xfd\x2a")) return server.close_client();
    server.send("\xff\xfa\x2a\x01;ISO-8859-1;UTF-8\xff\xf0");
    accepted = wait_for(server, received, "\xff\xfa\x2a\x02UTF-8\xff\xf0");
    server.send("caf\xC3\xA9 \xE2\x9C\x93 \xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n\xE6\xBC\xA2\xE5\xAD\x97|\r\n");
    server.receive(200);
    server.close_client();
  });
  CliRun run = run_cli(dir, {"--screen", "40x4", "127.0.0.1", std::to_string(server.port())}, "");
  script.join();
  EXPECT_TRUE(accepted) << received;
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "caf\xC3\xA9 \xE2\x9C\x93 \xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n"
                     "\xE6\xBC\xA2\xE5\xAD\x97|\n#connection closed by the server.\n\n");
}

TEST(ScreenSgr, RowsCarryTheirAttributesAndMarkersShowBrightColours) {
  ScratchDir dir;
  LoopbackListener server;
  std::thread script([&] {
    if (!server.accept_client()) return;
    ::usleep(300000);  // the typed #mark runs first
    server.send("An orc \x1b[38;5;208mand\x1b[0m a \x1b[48;2;1;2;3mtroll\x1b[0m.\r\n");
    server.receive(200);  // unread bytes would make the close a reset
    server.close_client();
  });
  CliRun run = run_cli(dir, {"--screen", "40x3", "--screen-sgr", "127.0.0.1", std::to_string(server.port())},
                       "#mark orc=RED\n");
  script.join();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "\x1b[0mAn \x1b[0;91morc\x1b[0m \x1b[0;38;5;208mand\x1b[0m a \x1b[0;48;2;1;2;3mtroll\x1b[0m.\n"
            "\x1b[0m#connection closed by the server.\n\x1b[0m\n");
}

TEST(ScreenSgr, NeedsTheScreenOption) {
  ScratchDir dir;
  CliRun run = run_cli(dir, {"--screen-sgr"}, "");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--screen-sgr needs --screen COLSxROWS"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace zelbar::testing
