/*
 * Builds the sorted list of session names, seeding it with the default name and leaving out a
 * stored copy so that it appears once.
 */
#include "settings/session_list.h"

#include <algorithm>

#include "settings/session_name.h"

namespace zelbar {

bool session_name_less(std::string_view a, std::string_view b) {
  // Two default names compare as not less, which std::sort needs for a strict ordering.
  if (a == kDefaultSessionName) return b != kDefaultSessionName;
  if (b == kDefaultSessionName) return false;
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Where char is signed, byte 0xC3 would otherwise sort before "A".
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

std::vector<std::string> build_session_list(SessionStore& store) {
  std::vector<std::string> list{std::string(kDefaultSessionName)};
  for (std::string& name : store.enumerate_sessions())
    if (name != kDefaultSessionName) list.push_back(std::move(name));
  std::sort(list.begin(), list.end(), session_name_less);
  return list;
}

}  // namespace zelbar
