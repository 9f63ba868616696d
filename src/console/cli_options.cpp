#include "console/cli_options.h"

#include <cstdlib>

namespace zelbar {

namespace {

bool parse_int(const std::string& text, int min, int max, int& value) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  value = std::atoi(text.c_str());
  return value >= min && value <= max;
}

bool parse_screen_size(const std::string& text, int& columns, int& rows) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  return parse_int(text.substr(0, x), 1, 1000, columns) && parse_int(text.substr(x + 1), 1, 1000, rows);
}

}  // namespace

std::optional<CliOptions> parse_cli_options(const std::vector<std::string>& args, std::string& error) {
  CliOptions options;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--raw") {
      options.raw = true;
    } else if (a == "--screen-sgr") {
      options.screen_sgr = true;
    } else if (a == "--defs" || a == "--screen") {
      if (i + 1 == args.size()) {
        error = a + " needs a value";
        return std::nullopt;
      }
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
  if (options.screen_sgr && options.screen_columns == 0) {
    error = "--screen-sgr needs --screen COLSxROWS";
    return std::nullopt;
  }
  if (positional.size() > 2) {
    error = "too many arguments";
    return std::nullopt;
  }
  if (!positional.empty() && positional[0].size() > 1 && positional[0][0] == '@') {
    if (positional.size() > 1) {
      error = "@SESSION takes no port";
      return std::nullopt;
    }
    options.session = positional[0].substr(1);
    return options;
  }
  if (!positional.empty()) options.host = positional[0];
  if (positional.size() == 2 && !parse_int(positional[1], 1, 65535, options.port)) {
    error = "bad port " + positional[1];
    return std::nullopt;
  }
  return options;
}

}  // namespace zelbar
