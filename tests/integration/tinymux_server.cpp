/*
 * Installs a game server in the scratch directory, rewrites its port before starting it, then
 * polls until a connection succeeds. A configuration without a port line, or a server that never
 * answers, leaves up() false, so callers check that first.
 */
#include "tinymux_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace zelbar::testing {
namespace {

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

void run_shell(const std::string& command) {
  ChildProcess shell({"/bin/sh", "-c", command}, "/dev/null", "/dev/null");
  shell.wait(20000);
}

}  // namespace

TinyMuxServer::TinyMuxServer(const ScratchDir& dir, int port) : game_(dir.path() + "/tinymux/game") {
  run_shell("cd '" + dir.path() + "' && " + kTinyMuxInstaller + " >/dev/null 2>&1");
  std::string conf = read_file(game_ + "/netmux.conf");
  // The newline ties the match to a line's start; at + 1 below keeps it in the text.
  const std::size_t at = conf.find("\nport ");
  if (at == std::string::npos) return;
  conf.replace(at + 1, conf.find('\n', at + 1) - at - 1, "port " + std::to_string(port));
  write_file(game_ + "/netmux.conf", conf);
  run_shell("cd '" + game_ + "' && ./Startmux >/dev/null 2>&1");
  // At most 100 tries with 100 ms pauses, about ten seconds.
  for (int i = 0; i < 100 && !up_; ++i) {
    up_ = accepts_connections(port);
    if (!up_) ::usleep(100000);
  }
}

TinyMuxServer::~TinyMuxServer() {
  const int pid = std::atoi(read_file(game_ + "/netmux.pid").c_str());
  // atoi gives 0 for empty text, and kill with 0 would signal the test's own process group.
  if (pid > 0) ::kill(pid, SIGTERM);
}

}  // namespace zelbar::testing
