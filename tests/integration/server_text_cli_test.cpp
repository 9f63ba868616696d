// zelbar-cli with aliases, actions and markers against a scripted server:
// what the server hears and what the screen shows.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "../net/loopback.h"
#include "processes.h"

namespace zelbar::testing {
namespace {

// Reads until the text has arrived or the time is up.
std::string receive_until(LoopbackListener& server, const std::string& text, int timeout_ms = 5000) {
  std::string received;
  for (int waited = 0; received.find(text) == std::string::npos && waited < timeout_ms; waited += 100)
    received += server.receive(100);
  return received;
}

TEST(ServerTextCli, AliasActionAndMarkerWorkOnALiveConnection) {
  ScratchDir dir;
  LoopbackListener server;
  std::string first, second;
  std::thread script([&] {
    if (!server.accept_client()) return;
    first = receive_until(server, "say hello Bob\n");
    server.send("Gandalf waves\r\nAn orc attacks\r\nHP:45> ");
    second = receive_until(server, "wave Gandalf\n");
    ::usleep(100000);
    server.close_client();
  });
  CliRun run = run_cli(dir, {"127.0.0.1", std::to_string(server.port())},
                       "#option -info\n"
                       "#alias greet=say hello $1\n"
                       "#action >w &1 waves=wave $1\n"
                       "#mark orc=red\n"
                       "greet Bob\n");
  script.join();
  EXPECT_EQ(run.status, 0) << run.err;
  // The alias ran its text with its word as $1.
  EXPECT_NE(first.find("say hello Bob\n"), std::string::npos) << first;
  // The action fired on its line and swallowed it.
  EXPECT_NE(second.find("wave Gandalf\n"), std::string::npos) << second;
  EXPECT_EQ(run.out.find("Gandalf waves"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("[wave Gandalf]\r\n"), std::string::npos) << run.out;
  // The marker coloured the first match.
  EXPECT_NE(run.out.find("An \x1b[31morc\x1b[0m attacks\r\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("HP:45> "), std::string::npos) << run.out;
}

}  // namespace
}  // namespace zelbar::testing
