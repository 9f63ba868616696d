// The whole-client fuzzer's corpus and every input that once broke it,
// replayed through the same driver: each must run clean (the sanitizer
// build catches what the driver itself cannot see).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "client_fuzz_driver.h"

namespace zelbar {
namespace {

std::vector<std::filesystem::path> saved_inputs() {
  std::vector<std::filesystem::path> paths;
  for (const char* dir : {"fuzz/corpus/client", "tests/integration/client_fuzz_crashes"}) {
    const std::filesystem::path folder = std::filesystem::path(ZELBAR_SOURCE_DIR) / dir;
    if (!std::filesystem::exists(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(ClientFuzzRegression, EverySavedInputRunsClean) {
  const auto paths = saved_inputs();
  ASSERT_FALSE(paths.empty());
  for (const auto& path : paths) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(drive_client(data.data(), data.size()), "") << path.filename();
  }
}

}  // namespace
}  // namespace zelbar
