// Saved fuzz inputs (a fuzzer's corpus, the inputs that once broke it) for
// the tests that replay them through the fuzzer's own driver.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace zelbar::testing {

// Every file in the given folders of the source tree, in name order; a folder
// that does not exist adds nothing.
std::vector<std::filesystem::path> saved_inputs(const std::string& source_dir,
                                                std::initializer_list<const char*> folders);
std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path);

// Runs each saved input through `drive`, which answers "" when all went well;
// a failure names the input. There must be at least one input.
template <typename Drive>
void replay_saved_inputs(const std::string& source_dir, std::initializer_list<const char*> folders, Drive drive) {
  const auto paths = saved_inputs(source_dir, folders);
  ASSERT_FALSE(paths.empty());
  for (const auto& path : paths) {
    const std::vector<std::uint8_t> data = file_bytes(path);
    EXPECT_EQ(drive(data.data(), data.size()), "") << path.filename();
  }
}

}  // namespace zelbar::testing
