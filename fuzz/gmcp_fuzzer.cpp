// GMCP messages a hostile server may send, into the whole client.
#include <cstddef>
#include <cstdint>

#include "gmcp_fuzz_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!zelbar::drive_gmcp(data, size).empty()) __builtin_trap();
  return 0;
}
