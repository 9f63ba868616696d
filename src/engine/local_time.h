// Local time for the clock commands and the delayed labels.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace zelbar {

// The broken-down local time of seconds since the epoch.
std::tm local_time(std::int64_t seconds);
// strftime of the local time; empty when the result does not fit 255 bytes.
std::string format_local_time(std::int64_t seconds, const char* pattern);

}  // namespace zelbar
