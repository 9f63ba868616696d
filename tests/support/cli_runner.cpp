/*
 * Feeds the input to the real program through a shell pipeline and collects its output until end
 * of file, then its exit status.
 */
#include "support/cli_runner.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace zelbar::testing {

OfflineRun run_offline_cli(const std::string& input, const std::string& home, double open_seconds) {
  std::string dir = home.empty() ? ::testing::TempDir() : home + "/";
  // Test cases run in parallel: each run gets its own input file.
  std::string in_path = dir + "cli_input_XXXXXX";
  int fd = mkstemp(in_path.data());
  close(fd);
  std::ofstream(in_path, std::ios::binary) << input;
  // The sleep holds the pipe's writing end open after cat is done, which delays the end of input.
  // The program comes last in the pipeline, so the shell's status is the program's own.
  std::string command = "{ cat '" + in_path + "'; sleep " + std::to_string(open_seconds) + "; } | XDG_DATA_HOME='" +
                        dir + "' XDG_CONFIG_HOME='" + dir + "' " + ZELBAR_CLI + " --defs ''";
  OfflineRun run;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  run.status = pclose(pipe);
  std::remove(in_path.c_str());
  return run;
}

}  // namespace zelbar::testing
