/*
 * Turns the arguments of zelbar-cli into a CliOptions and holds its help texts. One pass over the
 * arguments sets the flags and collects whatever is no option; the checks that need the whole
 * line, and the reading of host, port or session, come after it. The first mistake ends the
 * parsing with a message in error and no options.
 */
#include "console/cli_options.h"

#include <cstdlib>

namespace zelbar {

namespace {

// Takes plain digits only, so signs and spaces fail. The limit of nine digits keeps atoi within
// int: "999999999" still fits. A number out of range fails too, but has by then been written to
// value.
bool parse_int(const std::string& text, int min, int max, int& value) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  value = std::atoi(text.c_str());
  return value >= min && value <= max;
}

// Splits at the first "x": "80x24" gives 80 and 24, while "80x24x1" fails because "24x1" is not
// all digits.
bool parse_screen_size(const std::string& text, int& columns, int& rows) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  return parse_int(text.substr(0, x), 1, 1000, columns) && parse_int(text.substr(x + 1), 1, 1000, rows);
}

}  // namespace

std::string cli_usage() {
  return "usage: zelbar-cli [--raw] [--tls] [--tls-insecure] [--defs FILE] [--screen COLSxROWS [--screen-sgr]]\n"
         "                  [HOST [PORT] | @SESSION]\n"
         "       zelbar-cli --help | --version\n";
}

std::string cli_option_help() {
  return "  HOST [PORT]          connect to HOST (PORT 23 unless given) over Telnet\n"
         "  @SESSION             connect as the stored session SESSION says\n"
         "  --raw                a raw TCP stream instead of Telnet\n"
         "  --tls                encrypt the connection (TLS), verifying the server\n"
         "  --tls-insecure       encrypt without verifying the server (implies --tls)\n"
         "  --defs FILE          the definitions file (--defs '' for none)\n"
         "  --screen COLSxROWS   show through the terminal emulator; print its screen at the end\n"
         "  --screen-sgr         with --screen: each printed row carries its colours as SGR\n"
         "  --help               this text\n"
         "  --version            the version\n";
}

std::optional<CliOptions> parse_cli_options(const std::vector<std::string>& args, std::string& error) {
  CliOptions options;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--raw") {
      options.raw = true;
    } else if (a == "--tls") {
      options.tls = true;
    } else if (a == "--tls-insecure") {
      options.tls = true;
      options.tls_insecure = true;
    } else if (a == "--help") {
      options.help = true;
    } else if (a == "--version") {
      options.version = true;
    } else if (a == "--screen-sgr") {
      options.screen_sgr = true;
    } else if (a == "--defs" || a == "--screen") {
      if (i + 1 == args.size()) {
        error = a + " needs a value";
        return std::nullopt;
      }
      // The next argument is taken whatever it looks like, even "--raw"; the increment keeps the
      // loop from reading it again. An empty value for --defs still sets the optional, which tells
      // it from an absent option.
      const std::string& value = args[++i];
      if (a == "--defs") {
        options.defs = value;
      } else if (!parse_screen_size(value, options.screen_columns, options.screen_rows)) {
        error = "--screen takes COLSxROWS, for example 80x24";
        return std::nullopt;
      }
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      error = "unknown option " + a;
      return std::nullopt;
    } else {
      positional.push_back(a);
    }
  }
  // Checked after the loop, so the two options may come in either order. Zero columns can only
  // mean no --screen, as a given size starts at 1.
  if (options.screen_sgr && options.screen_columns == 0) {
    error = "--screen-sgr needs --screen COLSxROWS";
    return std::nullopt;
  }
  if (positional.size() > 2) {
    error = "too many arguments";
    return std::nullopt;
  }
  // Only the first argument can name a session, and a lone "@" is taken as a host.
  if (!positional.empty() && positional[0].size() > 1 && positional[0][0] == '@') {
    if (positional.size() > 1) {
      error = "@SESSION takes no port";
      return std::nullopt;
    }
    options.session = positional[0].substr(1);
    return options;
  }
  // With no argument left the host stays empty, and the port keeps its default unless a second one
  // is given.
  if (!positional.empty()) options.host = positional[0];
  if (positional.size() == 2 && !parse_int(positional[1], 1, 65535, options.port)) {
    error = "bad port " + positional[1];
    return std::nullopt;
  }
  return options;
}

}  // namespace zelbar
