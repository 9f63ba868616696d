// Draws list lines whose fields are separated by tabs, each field starting
// at its tab stop, as the character-class and environment lists show them.
#pragma once

#include <QStyledItemDelegate>
#include <vector>

namespace zelbar {

class TabStopDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // Stops in dialog units from the line's left edge; past the last, every
  // `spacing` units.
  TabStopDelegate(std::vector<int> stops, int spacing, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  int stop_after(int x, const QWidget& widget) const;

  std::vector<int> stops_;
  int spacing_;
};

}  // namespace zelbar
