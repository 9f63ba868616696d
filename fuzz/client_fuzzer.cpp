// The whole client under hostile server bytes, typed keys and ticks.
#include <cstddef>
#include <cstdint>

#include "client_fuzz_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!zelbar::drive_client(data, size).empty()) __builtin_trap();
  return 0;
}
