/*
 * Draws three gauges side by side and decides whether the strip is on show. New vitals and the
 * menu toggle both lead to update_visibility(), which derives the wanted state from
 * reserved_height() and calls the height callback when it changes. The last vitals set are kept
 * while the strip is switched off, so switching it on shows them at once.
 */
#include "frontend/vitals_bar.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace zelbar {

namespace {

struct Gauge {
  const char* name;
  int value;
  int maximum;
  QColor colour;
};

}  // namespace

VitalsBar::VitalsBar(QWidget* parent) : QWidget(parent), toggle_(QStringLiteral("&Vitals Bar")) {
  toggle_.setCheckable(true);
  toggle_.setChecked(true);
  connect(&toggle_, &QAction::toggled, this, [this] { update_visibility(); });
  setObjectName(QStringLiteral("vitals"));
  setAccessibleName(QStringLiteral("Vitals"));
  hide();
}

QString VitalsBar::gauge_text(const char* name, int value, int maximum) {
  return QStringLiteral("%1 %2/%3").arg(QString::fromLatin1(name)).arg(value).arg(maximum);
}

void VitalsBar::set_vitals(std::optional<GmcpVitals> vitals) {
  if (vitals == vitals_) return;
  vitals_ = vitals;
  if (vitals_)
    setAccessibleDescription(gauge_text("HP", vitals_->hp, vitals_->maxhp) + ", " +
                             gauge_text("Mana", vitals_->mana, vitals_->maxmana) + ", " +
                             gauge_text("Moves", vitals_->mp, vitals_->maxmp));
  update_visibility();
  update();
}

// One line of text plus the 3 pixels that paintEvent() leaves above and below the boxes.
int VitalsBar::reserved_height() const {
  return vitals_ && toggle_.isChecked() ? fontMetrics().height() + 6 : 0;
}

void VitalsBar::update_visibility() {
  bool wanted = reserved_height() > 0;
  // isVisibleTo() disregards whether the parent itself is on screen yet, so the comparison also
  // holds before the window is first shown.
  if (wanted == isVisibleTo(parentWidget())) return;
  setVisible(wanted);
  if (on_height_change_) on_height_change_();
}

void VitalsBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(32, 32, 32));
  if (!vitals_) return;
  const Gauge gauges[] = {{"HP", vitals_->hp, vitals_->maxhp, QColor(190, 40, 40)},
                          {"Mana", vitals_->mana, vitals_->maxmana, QColor(50, 90, 200)},
                          {"Moves", vitals_->mp, vitals_->maxmp, QColor(40, 150, 60)}};
  int slot = width() / 3;
  for (int i = 0; i < 3; ++i) {
    const Gauge& g = gauges[i];
    QRect box(i * slot + 3, 3, slot - 6, height() - 6);
    painter.fillRect(box, QColor(64, 64, 64));
    // The clamp keeps a value above its maximum inside the box, and a maximum of 0 gives an empty
    // bar instead of a division: 85 of 100 in a box 94 pixels wide fills 79.
    double share = g.maximum > 0 ? std::clamp(static_cast<double>(g.value) / g.maximum, 0.0, 1.0) : 0.0;
    painter.fillRect(QRect(box.left(), box.top(), static_cast<int>(box.width() * share), box.height()), g.colour);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, gauge_text(g.name, g.value, g.maximum));
  }
}

}  // namespace zelbar
