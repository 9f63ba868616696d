// zelbar-cli --screen: the output goes through the terminal emulator and the
// final screen is printed, one line per row, trailing blanks removed.
#include <gtest/gtest.h>

#include <thread>

#include "../net/loopback.h"
#include "processes.h"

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

}  // namespace
}  // namespace zelbar::testing
