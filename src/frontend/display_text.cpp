/*
 * Converts text between display bytes and Qt strings, one byte to one UTF-16 unit in both
 * directions, so lengths are kept.
 */
#include "frontend/display_text.h"

#include "charset/windows1252.h"

namespace zelbar {

QString display_text_of(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (char byte : bytes) text += QChar(windows1252_to_unicode(static_cast<unsigned char>(byte)));
  return text;
}

std::string bytes_of_display_text(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (QChar unit : text) bytes += static_cast<char>(windows1252_from_unicode(unit.unicode()).value_or('?'));
  return bytes;
}

}  // namespace zelbar
