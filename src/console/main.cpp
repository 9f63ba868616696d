// zelbar-cli: the console front end.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "console/cli_options.h"
#include "console/console_app.h"
#include "platform/version.h"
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
  if (options.tls) config.UseTLS = 1;
  if (options.tls_insecure) config.TLSInsecure = 1;
  if (options.defs) config.WendleConfig = *options.defs;
  return true;
}

// The definitions file as the engine will look for it.
std::string definitions_file_path(const SessionConfig& config) {
  const std::string& name = config.WendleConfig;
  if (name.empty()) return "(none)";
  std::string dir = config.WendleDir;
  if (name.find('/') != std::string::npos || dir.empty()) return name;
  if (dir.back() != '/') dir += '/';
  return dir + name;
}

int print_help(const CliOptions& options) {
  std::printf("%s\n%s\n", cli_usage().c_str(), cli_option_help().c_str());
  std::printf("Settings file:     %s\n", session_store_path(process_environment()).c_str());
  SessionConfig config;
  if (choose_settings(options, config))
    std::printf("Definitions file:  %s\n", definitions_file_path(config).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(out_of_memory);
  // The locale's encoding is the terminal's: text is converted to it.
  std::setlocale(LC_CTYPE, "");
  std::string error;
  auto options = parse_cli_options(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "zelbar-cli: %s\n%s", error.c_str(), cli_usage().c_str());
    return 2;
  }
  if (options->help) return print_help(*options);
  if (options->version) {
    std::printf("zelbar-cli %.*s\n", static_cast<int>(program_version().size()), program_version().data());
    return 0;
  }
  SessionConfig config;
  if (!choose_settings(*options, config)) return 2;
  ConsoleApp app(*options, std::move(config));
  return app.run();
}
