/*
 * Reduces a name to a number from 0 to 127 and orders two names by their bytes, keeping no state.
 */
#include "defs/name_table.h"

#include <cstring>

namespace zelbar {

int name_hash(const char* name, int length) {
  if (length < 0) length = static_cast<int>(std::strlen(name));
  std::uint32_t h = 0;
  int k = 0;
  for (int i = 0; i < length; ++i) {
    std::int32_t b = static_cast<signed char>(name[i]);
    // "AB" gives 65 + (67 << 1) = 199; the shifts below add 0 and 1, and 200 & 127 is 72.
    h += static_cast<std::uint32_t>(b ^ k) << k;
    k = k == 6 ? 0 : k + 1;
  }
  std::int32_t s = static_cast<std::int32_t>(h);
  // Arithmetic shifts of the signed value, as the hash has always been computed.
  std::uint32_t mixed = h + static_cast<std::uint32_t>(s >> 14) + static_cast<std::uint32_t>(s >> 7);
  return static_cast<int>(mixed & 127);
}

int compare_names(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  // An empty view may hold a null pointer, which memcmp must not be given.
  int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
  if (c != 0) return c < 0 ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace zelbar
