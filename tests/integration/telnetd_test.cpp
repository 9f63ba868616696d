// zelbar-cli against a real Telnet server: the system's telnetd, run under
// socat on a loopback port with a small program in place of login.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "../net/loopback.h"
#include "processes.h"

namespace zelbar::testing {
namespace {

constexpr const char* kTelnetd = "/usr/sbin/telnetd";
constexpr const char* kSocat = "/usr/bin/socat";

// Waits for the negotiation to settle, reports what the session got, and
// echoes one typed line back (after the client's "~$#EI" announcement).
constexpr const char* kProgram = R"sh(#!/bin/sh
sleep 1
echo "TERM=$TERM"
echo "SIZE=$(stty size)"
read announcement
read line
echo "GOT=$line"
sleep 1
)sh";

TEST(Telnetd, NegotiationCompletesWithTheClientsTerminal) {
  if (!program_exists(kTelnetd) || !program_exists(kSocat))
    GTEST_SKIP() << "telnetd or socat is not installed (make deps installs them)";
  ScratchDir dir;
  std::string program = dir.file("session.sh");
  write_file(program, kProgram);
  ::chmod(program.c_str(), 0700);
  int port = unused_loopback_port();
  ChildProcess server({kSocat, "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr",
                       std::string("EXEC:") + kTelnetd + " -h -E " + program + ",nofork"},
                      dir.file("socat.out"), dir.file("socat.err"));
  // The listener is up once a connection would be accepted; give it a moment.
  ::usleep(300000);
  CliRun run = run_cli(dir, {"--screen", "100x30", "127.0.0.1", std::to_string(port)}, "hello telnetd\n");
  EXPECT_EQ(run.status, 0) << run.err;
  std::string upper = run.out;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  // With --screen the output is the final screen, one line per row.
  EXPECT_NE(upper.find("TERM=XTERM\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("SIZE=30 100\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("GOT=hello telnetd\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace zelbar::testing
