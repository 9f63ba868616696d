// The small frameless tip that shows the terminal size ("80x24") while the
// user drags the window's frame. The mouse passes through it.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

namespace zelbar {

class SizeTip : public QWidget {
 public:
  SizeTip();

  // On at the start of a drag; off also hides the tip.
  void enable(bool on);
  bool enabled() const { return enabled_; }
  // Shows columns × rows near the top-left corner of the source window.
  void update_tip(const QWidget& source, int columns, int rows);
  const QString& text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSize text_size() const;

  bool enabled_ = false;
  QString text_;
};

}  // namespace zelbar
