// The Telnet receive fuzzer's corpus, replayed through the same driver:
// each input must keep the protocol's bounds (the sanitizer build catches
// what the driver itself cannot see).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "telnet_fuzz_driver.h"

namespace zelbar {
namespace {

TEST(TelnetFuzzCorpus, EverySavedInputRunsClean) {
  std::vector<std::filesystem::path> paths;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(ZELBAR_SOURCE_DIR) / "fuzz/corpus/telnet"))
    paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  ASSERT_FALSE(paths.empty());
  for (const auto& path : paths) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(drive_telnet(data.data(), data.size()), "") << path.filename();
  }
}

}  // namespace
}  // namespace zelbar
