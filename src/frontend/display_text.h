// Bytes in the display character set as Qt text and back, for the text the
// window shows or takes outside its cells: titles, the clipboard, the input
// method and the built-in editor.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zelbar {

QString display_text_of(std::string_view bytes);
// Each UTF-16 unit that the set lacks becomes "?".
std::string bytes_of_display_text(const QString& text);

}  // namespace zelbar
