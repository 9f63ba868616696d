/*
 * Converts between single bytes and Unicode with one 32-entry table for both directions; codes
 * shared with Latin-1 bypass it.
 */
#include "charset/windows1252.h"

#include <array>

namespace zelbar {

namespace {

// Bytes 0x80-0x9F, the only ones that differ from Latin-1; index = byte - 0x80.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr bool same_as_latin1(char32_t code) { return code < 0x80 || (code >= 0xA0 && code <= 0xFF); }

}  // namespace

char16_t windows1252_to_unicode(unsigned char byte) {
  return same_as_latin1(byte) ? char16_t{byte} : kHighControls[byte - 0x80];
}

std::optional<unsigned char> windows1252_from_unicode(char32_t character) {
  if (same_as_latin1(character)) return static_cast<unsigned char>(character);
  // U+0081 is found at index 1 and returns as 0x81, whereas U+0080 is absent from the table, its
  // place being taken by U+20AC, and yields nullopt.
  for (std::size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == character) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

}  // namespace zelbar
