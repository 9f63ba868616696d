/*
 * Paints a list item in two passes: the style draws the row without its text, then the
 * tab-separated fields are drawn one by one at their stops. stop_after finds each start from the
 * end of the field before, so a wide field pushes the next one to a later stop instead of being
 * overdrawn.
 */
#include "dialog/tab_stop_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "dialog/dialog_text.h"

namespace zelbar {

TabStopDelegate::TabStopDelegate(std::vector<int> stops, int spacing, QObject* parent)
    : QStyledItemDelegate(parent), stops_(std::move(stops)), spacing_(spacing) {}

// Returns the first stop strictly beyond x, so the stops must be in ascending order. If a unit
// were one pixel, stops 25 and 61 would send x = 25 to 61.
int TabStopDelegate::stop_after(int x, const QWidget& widget) const {
  for (int stop : stops_) {
    int pixels = dialog_units_x(widget, stop);
    if (pixels > x) return pixels;
  }
  // Past the listed stops, positions are multiples of the step: with a step of 32, x = 70 gives (2
  // + 1) * 32 = 96. The minimum of 1 prevents a division by zero.
  int step = std::max(1, dialog_units_x(widget, spacing_));
  return (x / step + 1) * step;
}

void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  QString text = item.text;
  // Emptied so that the style draws only background, selection and focus; otherwise the whole line
  // would appear beneath the separate fields.
  item.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

  QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
  // The view uses one painter for many rows, so the font and pen set here must be undone
  // afterwards.
  painter->save();
  painter->setFont(item.font);
  painter->setPen(item.palette.color(QPalette::Normal, (item.state & QStyle::State_Selected)
                                                           ? QPalette::HighlightedText
                                                           : QPalette::Text));
  int x = 0;
  const QStringList fields = text.split(QLatin1Char('\t'));
  for (qsizetype i = 0; i < fields.size(); ++i) {
    // The first field starts at the left edge, and an empty field still uses up a stop. Without a
    // widget there is nothing to convert dialog units with, so the fields follow one another
    // directly.
    if (i > 0 && widget != nullptr) x = stop_after(x, *widget);
    QRect field = area.adjusted(x, 0, 0, 0);
    painter->drawText(field, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, fields[i]);
    x += item.fontMetrics.horizontalAdvance(fields[i]);
  }
  painter->restore();
}

}  // namespace zelbar
