// The command line of zelbar-cli:
//   zelbar-cli [--raw] [--defs FILE] [--screen COLSxROWS] [--screen-sgr] [HOST [PORT] | @SESSION]
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zelbar {

struct CliOptions {
  bool raw = false;
  std::optional<std::string> defs;
  int screen_columns = 0;  // 0: no --screen
  int screen_rows = 0;
  bool screen_sgr = false;  // the printed screen carries its attributes
  std::string host;
  int port = 23;
  std::string session;  // the name after "@"
};

// Parses the arguments after the program name; on failure returns nothing
// and sets error to the message for standard error.
std::optional<CliOptions> parse_cli_options(const std::vector<std::string>& args, std::string& error);

}  // namespace zelbar
