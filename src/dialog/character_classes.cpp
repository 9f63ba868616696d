/*
 * Formats one line of the character-class list and reads a class back from the text of its field.
 */
#include "dialog/character_classes.h"

#include <cstdio>
#include <limits>

#include "dialog/setting_text.h"

namespace zelbar {

namespace {

char shown_character(int code) {
  if (code <= 32 || code == 127) return ' ';
  return static_cast<char>(code);
}

}  // namespace

std::string character_class_line(int code, int character_class) {
  char line[64];
  // Code 65 with class 2 gives 65, (0x41), A and 2, parted by tabs.
  std::snprintf(line, sizeof line, "%d\t(0x%02X)\t%c\t%d", code, static_cast<unsigned>(code),
                shown_character(code), character_class);
  return line;
}

std::optional<std::uint16_t> read_character_class(std::string_view text) {
  std::optional<int> value = read_unsigned_field(text);
  // 65535 passes; 65536 is refused before the cast, which would turn it into 0.
  if (!value || *value > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}

}  // namespace zelbar
