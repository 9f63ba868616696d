// zelbar-cli against servers that attack it: whatever the server sends, the
// client neither crashes nor stalls, and stays usable afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "../net/loopback.h"
#include "processes.h"
#include "pty_session.h"

namespace zelbar::testing {
namespace {

// Answerback requests among rows that fill the screen buffer while the
// input line is redrawn: the answers were once typed into that same input
// line while it was being shown, and its storage moved under the reader.
TEST(HostileServer, AnswerbackFloodDuringInputLineRedrawIsNotUseAfterFree) {
  ScratchDir dir;
  LoopbackListener server;
  std::atomic<bool> sent_all{false}, may_close{false};
  std::string received;
  std::thread script([&] {
    if (!server.accept_client()) return;
    server.send(std::string(40, '\x05'));
    for (int fill = 1900; fill <= 2047; fill += 7) {
      server.send(std::string(static_cast<std::size_t>(fill), 'y') + std::string(60, '\x05') + "\r\n");
      ::usleep(50000);
    }
    sent_all = true;
    for (int i = 0; i < 100 && !may_close; ++i) received += server.receive(100);
    ::usleep(300000);
    server.close_client();
  });
  PtySession cli({ZELBAR_CLI, "--defs", "", "--screen", "80x24", "127.0.0.1", std::to_string(server.port())},
                 {"XDG_CONFIG_HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.path()}, dir.file("cli.err"));
  ASSERT_TRUE(cli.started());
  for (int i = 0; i < 100 && !sent_all; ++i) ::usleep(50000);
  ::usleep(200000);
  cli.type("\r");
  cli.type("#print (1+1)\r");
  ::usleep(300000);
  may_close = true;
  script.join();
  EXPECT_EQ(cli.wait_exit(10000), 0) << read_file(dir.file("cli.err"));
  EXPECT_NE(received.find("ZelbarZelbar"), std::string::npos) << "the Enter sent the answerbacks";
  EXPECT_NE(cli.output().find("\n2\r\n"), std::string::npos) << cli.output();
}

}  // namespace
}  // namespace zelbar::testing
