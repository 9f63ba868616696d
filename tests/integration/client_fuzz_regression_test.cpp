// The whole-client fuzzers' corpora and every input that once broke them,
// replayed through the same drivers: each must run clean (the sanitizer
// build catches what the drivers themselves cannot see).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "client_fuzz_driver.h"
#include "gmcp_fuzz_driver.h"

namespace zelbar {
namespace {

using Driver = std::string (*)(const std::uint8_t*, std::size_t);

std::vector<std::filesystem::path> saved_inputs(std::initializer_list<const char*> dirs) {
  std::vector<std::filesystem::path> paths;
  for (const char* dir : dirs) {
    const std::filesystem::path folder = std::filesystem::path(ZELBAR_SOURCE_DIR) / dir;
    if (!std::filesystem::exists(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

void replay(Driver drive, std::initializer_list<const char*> dirs) {
  const auto paths = saved_inputs(dirs);
  ASSERT_FALSE(paths.empty());
  for (const auto& path : paths) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(drive(data.data(), data.size()), "") << path.filename();
  }
}

TEST(ClientFuzzRegression, EverySavedInputRunsClean) {
  replay(drive_client, {"fuzz/corpus/client", "tests/integration/client_fuzz_crashes"});
}

TEST(ClientFuzzRegression, EverySavedGmcpInputRunsClean) {
  replay(drive_gmcp, {"fuzz/corpus/gmcp", "tests/integration/gmcp_fuzz_crashes"});
}

}  // namespace
}  // namespace zelbar
