/*
 * Turns session names into store keys and back by percent-escaping bytes. Since "%" is itself
 * escaped, unescaping a key made here gives back the exact name.
 */
#include "settings/session_name.h"

namespace zelbar {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool needs_escape(unsigned char byte, bool first) {
  if (byte <= 0x20 || byte >= 0x7F) return true;
  if (byte == '%' || byte == '*' || byte == '?' || byte == '\\') return true;
  // A dot matters only in front: ".x" becomes "%2Ex", but "a.b" stays.
  return first && byte == '.';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string escape_session_name(std::string_view name) {
  std::string key;
  key.reserve(name.size() * 3);
  for (std::size_t i = 0; i < name.size(); ++i) {
    auto byte = static_cast<unsigned char>(name[i]);
    if (!needs_escape(byte, i == 0)) {
      key += name[i];
      continue;
    }
    key += '%';
    // The high half comes first: a space (0x20) is written "%20".
    key += kHexDigits[byte >> 4];
    key += kHexDigits[byte & 0x0F];
  }
  return key;
}

std::string unescape_session_name(std::string_view key) {
  std::string name;
  name.reserve(key.size());
  for (std::size_t i = 0; i < key.size(); ++i) {
    // Both digits must be present, so a key ending in "%4" keeps those characters; "%2f" also
    // stays, as hex_value rejects lower case.
    if (key[i] == '%' && i + 2 < key.size()) {
      int high = hex_value(key[i + 1]);
      int low = hex_value(key[i + 2]);
      if (high >= 0 && low >= 0) {
        name += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    name += key[i];
  }
  return name;
}

}  // namespace zelbar
