// One whole client driven by arbitrary bytes: server bytes through Telnet
// into the engine and the terminal, typed keys through the input line, and
// timer ticks, with definitions loaded. Shared by the fuzzer and the test
// that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelbar {

// Empty when every step kept the terminal's invariants; else what broke.
std::string drive_client(const std::uint8_t* data, std::size_t size);

}  // namespace zelbar
