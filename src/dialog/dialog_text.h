// Settings text in the dialog's fields: bytes shown through Windows-1252,
// and field text turned back into bytes (a character the set lacks becomes
// "?").
#pragma once

#include <QString>
#include <string>
#include <string_view>

class QWidget;

namespace zelbar {

QString to_qt(std::string_view bytes);
std::string from_qt(const QString& text);

// Dialog units of the widget's font: a quarter of the average character
// width across, an eighth of the line height down.
int dialog_units_x(const QWidget& widget, int units);
int dialog_units_y(const QWidget& widget, int units);

}  // namespace zelbar
