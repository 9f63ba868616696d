// libFuzzer entry: arbitrary host output and user actions against one
// terminal, the screen's invariants checked after every step.
#include <cstdio>
#include <cstdlib>

#include "terminal_fuzz_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = zelbar::drive_terminal(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
