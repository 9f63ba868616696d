#include "dialog/windows1252.h"

#include "frontend/code_pages.h"

namespace zelbar {

std::optional<unsigned char> windows1252_from_unicode(char32_t character) {
  if (character < 0x80 || (character >= 0xA0 && character < 0x100))
    return static_cast<unsigned char>(character);
  // Only the bytes 0x80-0x9F stand for other characters.
  for (int byte = 0x80; byte < 0xA0; ++byte)
    if (windows1252_to_unicode(static_cast<unsigned char>(byte)) == character)
      return static_cast<unsigned char>(byte);
  return std::nullopt;
}

}  // namespace zelbar
