/*
 * Collects the paths of saved test inputs and reads a file's bytes, so that a test can replay the
 * inputs one by one.
 */
#include "support/saved_inputs.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace zelbar::testing {

std::vector<std::filesystem::path> saved_inputs(const std::string& source_dir,
                                                std::initializer_list<const char*> folders) {
  std::vector<std::filesystem::path> paths;
  for (const char* folder : folders) {
    const std::filesystem::path dir = std::filesystem::path(source_dir) / folder;
    if (!std::filesystem::exists(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) paths.push_back(entry.path());
  }
  // Directory order is unspecified, so sorting the full paths keeps the replay order the same from
  // run to run.
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace zelbar::testing
