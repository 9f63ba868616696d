// The Telnet receive path from arbitrary bytes: negotiation, subnegotiation,
// remote-editing headers and data, in chunks of any size. Shared by the
// fuzzer and the test that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelbar {

// Empty when the protocol kept its bounds; else what broke.
std::string drive_telnet(const std::uint8_t* data, std::size_t size);

}  // namespace zelbar
