// Every control of the dialog has an accessible name, so that a screen
// reader says what it is: its label, or its own text.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include "dialog_fixture.h"

namespace zelbar::testing {
namespace {

bool is_control(QWidget* widget) {
  return qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
         qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QComboBox*>(widget) ||
         qobject_cast<QAbstractItemView*>(widget);
}

std::vector<std::string> unnamed_controls(QWidget& root) {
  std::vector<std::string> unnamed;
  for (QWidget* widget : root.findChildren<QWidget*>()) {
    // A spin box's line edit and a tree's hidden header are parts of them.
    if (!is_control(widget) || qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) ||
        qobject_cast<QHeaderView*>(widget))
      continue;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (accessible && !accessible->text(QAccessible::Name).trimmed().isEmpty()) continue;
    unnamed.push_back(widget->metaObject()->className() + std::string(" ") + widget->objectName().toStdString() +
                      " in " + (widget->parentWidget() ? widget->parentWidget()->metaObject()->className() : ""));
  }
  return unnamed;
}

TEST_F(DialogTest, EveryControlHasAnAccessibleName) {
  for (DialogForm form : {DialogForm::kStartup, DialogForm::kReconfiguration}) {
    open(form);
    EXPECT_EQ(unnamed_controls(*dialog_), std::vector<std::string>{}) << static_cast<int>(form);
  }
}

}  // namespace
}  // namespace zelbar::testing
