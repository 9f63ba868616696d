// zelbar-cli: the console front end.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "console/cli_options.h"
#include "console/console_app.h"
#include "settings/session_config.h"
#include "settings/session_settings.h"
#include "settings/session_store.h"
#include "settings/settings_locations.h"

namespace {

using namespace zelbar;

// Allocation failure outside the engine ends the program; nothing here may
// allocate any more.
void out_of_memory() {
  static constexpr char kText[] = "Tarno Fatal Error: Out of memory!\n";
  [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, kText, sizeof kText - 1);
  std::_Exit(1);
}

// The stored "Default Settings" as the base, then the named session or the
// command line's host on top.
bool choose_settings(const CliOptions& options, SessionConfig& config) {
  SessionStore store(session_store_path(process_environment()));
  SessionSettings settings(store, default_session_config());
  config = settings.defaults();
  settings.load_startup_settings(config);
  if (!options.session.empty() && !settings.load_session_settings(options.session, config)) {
    std::fprintf(stderr, "zelbar-cli: no stored session named `%s'\n", options.session.c_str());
    return false;
  }
  if (!options.host.empty()) {
    config.HostName = options.host;
    config.PortNumber = options.port;
    config.Protocol = kProtocolTelnet;
  }
  if (options.raw) config.Protocol = kProtocolRaw;
  if (options.defs) config.WendleConfig = *options.defs;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(out_of_memory);
  std::string error;
  auto options = parse_cli_options(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "zelbar-cli: %s\n", error.c_str());
    std::fprintf(stderr, "usage: zelbar-cli [--raw] [--defs FILE] [--screen COLSxROWS] [--screen-sgr] [HOST [PORT] | @SESSION]\n");
    return 2;
  }
  SessionConfig config;
  if (!choose_settings(*options, config)) return 2;
  ConsoleApp app(*options, std::move(config));
  return app.run();
}
