// The Telnet receive path under arbitrary server bytes.
#include <cstddef>
#include <cstdint>

#include "telnet_fuzz_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!zelbar::drive_telnet(data, size).empty()) __builtin_trap();
  return 0;
}
