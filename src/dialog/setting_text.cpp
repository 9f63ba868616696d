/*
 * Turns field text into values that fit a setting, by cutting text to a byte count and by parsing
 * unsigned numbers strictly.
 */
#include "dialog/setting_text.h"

#include <climits>

namespace zelbar {

std::string cut_to_setting(std::string_view text, int size) {
  // A size of 2048 keeps 2047 bytes; the test keeps a size of 0 from wrapping round to a huge
  // count.
  std::size_t keep = size > 0 ? static_cast<std::size_t>(size - 1) : 0;
  return std::string(text.substr(0, keep));
}

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<int> read_unsigned_field(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && is_blank(text[at])) ++at;
  long long value = 0;
  std::size_t digits = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
    value = value * 10 + (text[at] - '0');
    // Checked after each digit, so value never nears the limit of long long: 2147483647 passes,
    // 2147483648 fails at its last digit.
    if (value > INT_MAX) return std::nullopt;
  }
  while (at < text.size() && is_blank(text[at])) ++at;
  if (digits == 0 || at != text.size()) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace zelbar
