/*
 * Converts epoch seconds with localtime_r, which fills the caller's own struct instead of shared
 * static storage, and formats the result through strftime.
 */
#include "engine/local_time.h"

namespace zelbar {

std::tm local_time(std::int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm broken{};
  localtime_r(&t, &broken);
  return broken;
}

std::string format_local_time(std::int64_t seconds, const char* pattern) {
  std::tm broken = local_time(seconds);
  char text[256];
  std::size_t n = std::strftime(text, sizeof text, pattern, &broken);
  return std::string(text, n);
}

}  // namespace zelbar
