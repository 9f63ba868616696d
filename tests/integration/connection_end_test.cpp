// How zelbar-cli ends when the server ends the connection, through a pipe
// and with --screen: the message on the screen, the logs flushed with it,
// and the exit status; and what the capture holds without --screen.
#include <gtest/gtest.h>

#include <thread>

#include "../net/loopback.h"
#include "processes.h"

namespace zelbar::testing {
namespace {

// Runs the real zelbar-cli against a loopback server that sends three lines and then closes or
// resets the connection, with and without --screen. The commands on standard input gag one line
// and open a capture before the server's end arrives, so the output, the capture file and the exit
// status can be compared afterwards. Two further tests cover runs that never get a connection: a
// refused port and a wrong option.
TEST(ConnectionEnd, TheMessageTheLogsAndTheStatusInEveryMode) {
  struct Case {
    const char* name;
    bool screen;
    bool reset;
    const char* message;
  } cases[] = {
      {"closed, through a pipe", false, false, "#connection closed by the server."},
      {"reset, through a pipe", false, true, "#connection closed: reset by peer."},
      {"closed, with --screen", true, false, "#connection closed by the server."},
      {"reset, with --screen", true, true, "#connection closed: reset by peer."},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    LoopbackListener server;
    // The server needs its own thread because run_cli() returns only when the client has ended.
    std::thread script([&] {
      if (!server.accept_client()) return;
      server.send("one\r\npsst secret\r\ntwo\r\n");
      // Reading these bytes also matters for the plain close: closing a socket with unread input
      // can reset the connection.
      server.receive_at_least(6, 3000);  // the client's announcement
      ::usleep(300000);
      if (c.reset)
        server.reset_client();
      else
        server.close_client();
    });
    std::vector<std::string> args;
    if (c.screen) args = {"--screen", "60x10"};
    args.insert(args.end(), {"127.0.0.1", std::to_string(server.port())});
    // The capture is left open: the end of the run must flush it.
    CliRun run = run_cli(dir, args, "#action >gag ^psst={}\n#capture " + dir.file("cap.txt") + "\n");
    script.join();
    // Both endings count as a normal end of the run, so even a reset gives status 0.
    EXPECT_EQ(run.status, 0) << c.name << "\n" << run.err;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << c.name << "\n" << run.out;
    EXPECT_EQ(run.err, "") << c.name;
    const std::string capture = read_file(dir.file("cap.txt"));
    // The gagged line leaves no gap between its neighbours, and the closing message is captured
    // too.
    EXPECT_NE(capture.find("one\ntwo\n" + std::string(c.message) + "\n"), std::string::npos)
        << c.name << "\n" << capture;
    EXPECT_EQ(capture.find("psst"), std::string::npos) << c.name << "\n" << capture;
  }
}

TEST(ConnectionEnd, AConnectionNeverOpenedExitsOneWithTheReason) {
  ScratchDir dir;
  CliRun run = run_cli(dir, {"127.0.0.1", std::to_string(unused_loopback_port())}, "");
  EXPECT_EQ(run.status, 1);
  // rfind() from position 0 tests the prefix only; the reason after it is left open.
  EXPECT_EQ(run.err.rfind("Unable to open connection:\n", 0), 0u) << run.err;
  EXPECT_EQ(run.out.find("#connection closed"), std::string::npos);
}

TEST(ConnectionEnd, AnUnknownOptionPrintsTheUsageAndExitsTwo) {
  ScratchDir dir;
  CliRun run = run_cli(dir, {"--colour"}, "");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("unknown option --colour"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("usage: zelbar-cli"), std::string::npos) << run.err;
  // --help succeeds on standard output, and the paths it prints already follow --defs.
  run = run_cli(dir, {"--help", "--defs", "mine"}, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("--screen COLSxROWS"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(dir.path() + "/zelbar/sessions.sqlite3"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(dir.path() + "/zelbar/mine\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace zelbar::testing
