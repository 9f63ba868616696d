// zelbar-cli against a real MUD server that speaks UTF-8: TinyMUX, installed
// into a scratch directory and run on a free loopback port.
#include <gtest/gtest.h>

#include <string>

#include "../net/loopback.h"
#include "processes.h"
#include "tinymux_server.h"

namespace zelbar::testing {
namespace {

TEST(TinyMux, NegotiatesUtf8AndTheScreenShowsAPlayersLine) {
  if (!TinyMuxServer::installed()) GTEST_SKIP() << "tinymux is not installed (make deps installs it)";
  ScratchDir dir;
  const int port = unused_loopback_port();
  TinyMuxServer server(dir, port);
  ASSERT_TRUE(server.up());
  // The delays let the server greet before the login and answer each line.
  const std::string input =
      "#in a (1) " + std::string(kTinyMuxLogin) + "\n"
      "#in b (2) say caf\xC3\xA9 \xE2\x9C\x93 \xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n"
      "#in c (3) QUIT\n";
  CliRun run = run_cli(dir, {"--screen", "60x30", "127.0.0.1", std::to_string(port)}, input, 20000);
  EXPECT_EQ(run.status, 0) << run.err;
  // Quotes and text arrive in UTF-8, which only a negotiated UTF-8 session shows as such.
  EXPECT_NE(run.out.find("You say, \xE2\x80\x9C" "caf\xC3\xA9 \xE2\x9C\x93 \xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"
                         "\xE2\x80\x9D\n"),
            std::string::npos)
      << run.out;
}

}  // namespace
}  // namespace zelbar::testing
