// zelbar-cli offline: speedwalk, "#map" and "#retrace", and a capture file in
// the data directory.
#include <gtest/gtest.h>

#include "support/cli_runner.h"
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace zelbar {
namespace {

// Runs zelbar-cli with its own data directory and the input on standard input.
std::string run_cli(const std::string& data_home, const std::string& input) {
  return testing::run_offline_cli(input, data_home).output;
}

class LogsCli : public ::testing::Test {
 protected:
  LogsCli() {
    std::string pattern = ::testing::TempDir() + "zelbar_logs_cli_XXXXXX";
    home = mkdtemp(pattern.data());
  }
  ~LogsCli() override { std::filesystem::remove_all(home); }
  std::string home;
};

TEST_F(LogsCli, WalkMapAndRetrace) {
  EXPECT_EQ(run_cli(home, "#option +speedwalk\n3n2e\n#map\n#retrace 2\n#map\n#retrace\n#map\n"),
            "#option speedwalk is now on.\r\n"
            "#map: 3n2e\r\n"
            "[ww]\r\n"
            "#map: 3n\r\n"
            "[sss]\r\n"
            "#map empty\r\n");
}

TEST_F(LogsCli, CaptureFileGoesInTheDataDirectory) {
  std::string path = home + "/zelbar/cap.txt";
  EXPECT_EQ(run_cli(home, "#capture cap.txt\n#capture\n"),
            "#capture to `" + path + "' active, `#capture' ends.\r\n#end of capture to file.\r\n");
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace zelbar
