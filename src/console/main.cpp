// zelbar-cli: the console front end.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "console/cli_options.h"
#include "console/console_platform.h"
#include "console/stdout_screen.h"
#include "engine/client.h"
#include "settings/session_config.h"

namespace {

using namespace zelbar;

// Each line of a standard input that is not a terminal runs as a typed line.
void run_lines_from_stdin(Client& client, ConsolePlatform& platform) {
  std::string line;
  while (!platform.quit_requested() && std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    client.type_line(line);
    client.flush_screen();
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = parse_cli_options(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "zelbar-cli: %s\n", error.c_str());
    std::fprintf(stderr, "usage: zelbar-cli [--raw] [--defs FILE] [--screen COLSxROWS] [HOST [PORT] | @SESSION]\n");
    return 2;
  }
  SessionConfig config = default_session_config();
  if (options->defs) config.WendleConfig = *options->defs;

  PollLoop loop;
  ConsolePlatform platform(loop);
  StdoutScreen screen;
  Client client(platform, std::move(config));
  client.set_screen_sink(&screen);
  client.start(false);
  client.flush_screen();
  run_lines_from_stdin(client, platform);
  client.flush_screen();
  return 0;
}
