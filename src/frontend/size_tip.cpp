/*
 * Shows the terminal size in a small window of its own that takes neither focus nor mouse input.
 * update_tip has an effect only between enable(true) and enable(false); it stores the text, fits
 * the widget to it and asks for a repaint.
 */
#include "frontend/size_tip.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QToolTip>

#include "frontend/window_geometry.h"

namespace zelbar {

SizeTip::SizeTip() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFont(QApplication::font("QStatusBar"));
}

void SizeTip::enable(bool on) {
  enabled_ = on;
  if (!on) hide();
}

QSize SizeTip::text_size() const {
  QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(text_), metrics.height()};
}

void SizeTip::update_tip(const QWidget& source, int columns, int rows) {
  if (!enabled_) return;
  text_ = QString::fromStdString(size_tip_text(columns, rows));
  QSize size = text_size();
  // Three pixels of margin on each side, matching the text origin in paintEvent.
  resize(size.width() + 6, size.height() + 6);
  // Placed only when it appears, so the tip stays put while the drag goes on.
  if (!isVisible()) {
    QRect frame = source.frameGeometry();
    TipPosition position = size_tip_position(frame.left(), frame.top(), size.height());
    move(position.x, position.y);
    show();
  }
  update();
}

void SizeTip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QPalette palette = QToolTip::palette();
  painter.fillRect(rect(), palette.color(QPalette::ToolTipBase));
  painter.setPen(Qt::black);
  // The outline falls one pixel outside the given rectangle at the right and bottom, hence the -1.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.setPen(palette.color(QPalette::ToolTipText));
  painter.setFont(font());
  painter.drawText(QPoint(3, 3 + QFontMetrics(font()).ascent()), text_);
}

}  // namespace zelbar
