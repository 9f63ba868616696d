/*
 * Converts between single-byte settings text and QString one character at a time, and scales
 * dialog units by a widget's current font.
 */
#include "dialog/dialog_text.h"

#include <QFontMetrics>
#include <QWidget>

#include "charset/windows1252.h"

namespace zelbar {

QString to_qt(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (char byte : bytes) text.append(QChar(windows1252_to_unicode(static_cast<unsigned char>(byte))));
  return text;
}

std::string from_qt(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  // toUcs4 joins surrogate pairs first, so a character beyond U+FFFF gives one "?" and not two.
  for (char32_t character : text.toUcs4()) {
    std::optional<unsigned char> byte = windows1252_from_unicode(character);
    bytes.push_back(byte ? static_cast<char>(*byte) : '?');
  }
  return bytes;
}

// Multiplying first keeps precision: 6 units at width 7 give 42 / 4 = 10.
int dialog_units_x(const QWidget& widget, int units) {
  return units * widget.fontMetrics().averageCharWidth() / 4;
}

int dialog_units_y(const QWidget& widget, int units) {
  return units * widget.fontMetrics().height() / 8;
}

}  // namespace zelbar
