// Runs zelbar-cli offline for a test: standard input from a text, the
// settings store and the data directory in a directory of the test's own.
#pragma once

#include <string>

namespace zelbar::testing {

struct OfflineRun {
  std::string output;  // exactly what the program wrote to standard output
  int status = -1;     // as pclose reports it
};

// `home` becomes XDG_CONFIG_HOME and XDG_DATA_HOME (the test's temporary
// directory when empty). Standard input stays open `open_seconds` after the
// input, so that the 100 ms tick can fire delayed labels before it ends.
OfflineRun run_offline_cli(const std::string& input, const std::string& home = "", double open_seconds = 0);

}  // namespace zelbar::testing
