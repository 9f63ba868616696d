// The command line of zelbar-cli:
//   zelbar-cli [--raw] [--tls] [--tls-insecure] [--defs FILE] [--screen COLSxROWS] [--screen-sgr]
//              [HOST [PORT] | @SESSION]
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelbar {

struct CliOptions {
  bool raw = false;
  bool tls = false;
  // Go on with a certificate that fails verification; implies tls.
  bool tls_insecure = false;
  std::optional<std::string> defs;
  int screen_columns = 0;  // 0: no --screen
  int screen_rows = 0;
  bool screen_sgr = false;  // the printed screen carries its attributes
  std::string host;
  int port = 23;
  std::string session;  // the name after "@"
  bool help = false;     // --help: the usage, the options and the paths in use
  bool version = false;  // --version
};

// The usage line, and what each option does.
std::string cli_usage();
std::string cli_option_help();

// Parses the arguments after the program name; on failure returns nothing
// and sets error to the message for standard error.
std::optional<CliOptions> parse_cli_options(const std::vector<std::string>& args, std::string& error);

}  // namespace zelbar
