// zelbar-cli against a real MUD server that speaks UTF-8: TinyMUX, installed
// into a scratch directory and run on a free loopback port.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "../net/loopback.h"
#include "processes.h"

namespace zelbar::testing {
namespace {

constexpr const char* kInstaller = "/usr/games/tinymux-install";

bool accepts_connections(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

// The server in dir on port; stopped through the pid file it writes.
class TinyMux {
 public:
  TinyMux(const ScratchDir& dir, int port) : game_(dir.path() + "/tinymux/game") {
    run_shell("cd '" + dir.path() + "' && " + kInstaller + " >/dev/null 2>&1");
    std::string conf = read_file(game_ + "/netmux.conf");
    const std::size_t at = conf.find("\nport ");
    if (at == std::string::npos) return;
    conf.replace(at + 1, conf.find('\n', at + 1) - at - 1, "port " + std::to_string(port));
    write_file(game_ + "/netmux.conf", conf);
    run_shell("cd '" + game_ + "' && ./Startmux >/dev/null 2>&1");
    for (int i = 0; i < 100 && !up_; ++i) {
      up_ = accepts_connections(port);
      if (!up_) ::usleep(100000);
    }
  }
  ~TinyMux() {
    const int pid = std::atoi(read_file(game_ + "/netmux.pid").c_str());
    if (pid > 0) ::kill(pid, SIGTERM);
  }
  bool up() const { return up_; }

 private:
  static void run_shell(const std::string& command) {
    ChildProcess shell({"/bin/sh", "-c", command}, "/dev/null", "/dev/null");
    shell.wait(20000);
  }
  std::string game_;
  bool up_ = false;
};

TEST(TinyMux, NegotiatesUtf8AndTheScreenShowsAPlayersLine) {
  if (!program_exists(kInstaller)) GTEST_SKIP() << "tinymux is not installed (make deps installs it)";
  ScratchDir dir;
  const int port = unused_loopback_port();
  TinyMux server(dir, port);
  ASSERT_TRUE(server.up());
  // The delays let the server greet before the login and answer each line.
  const std::string input =
      "#in a (1) connect wizard potrzebie\n"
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
