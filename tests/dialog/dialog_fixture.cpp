/*
 * Drives a real ConfigurationDialog for the tests, finding controls by their visible labels and
 * sending them mouse and key events. A test fills config_ first and then calls open(), which
 * builds the dialog on that same object, so that later changes can be read straight from config_.
 * The helpers for panel controls go through show_panel(), which selects the tree item and checks
 * that the dialog followed. Buttons are matched by their own text, fields and lists through the
 * buddy of their label.
 */
#include "dialog_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include "dialog/settings_panel.h"
#include "settings/settings_fixtures.h"

namespace zelbar::testing {

namespace {

QLabel* find_label(const QWidget& root, const QString& text) {
  for (QLabel* label : root.findChildren<QLabel*>())
    if (label->text() == text) return label;
  return nullptr;
}

}  // namespace

QAbstractButton* find_button(const QWidget& root, const QString& label) {
  for (QAbstractButton* button : root.findChildren<QAbstractButton*>())
    if (button->text() == label) return button;
  return nullptr;
}

QLineEdit* find_field(const QWidget& root, const QString& label) {
  QLabel* found = find_label(root, label);
  // The buddy is the widget that a label's mnemonic moves to, so this also fails when a label is
  // tied to no field. The cast gives null for a buddy of another kind.
  return found != nullptr ? qobject_cast<QLineEdit*>(found->buddy()) : nullptr;
}

QListWidget* find_list(const QWidget& root, const QString& label) {
  QLabel* found = find_label(root, label);
  return found != nullptr ? qobject_cast<QListWidget*>(found->buddy()) : nullptr;
}

std::vector<std::string> list_lines(const QListWidget& list) {
  std::vector<std::string> lines;
  for (int row = 0; row < list.count(); ++row) lines.push_back(list.item(row)->text().toStdString());
  return lines;
}

void select_line(QListWidget& list, int row) { list.setCurrentRow(row); }

DialogTest::DialogTest() : config_(test_defaults()) {}

DialogTest::~DialogTest() = default;

void DialogTest::open(DialogForm form, StoredSessions* sessions) {
  // A second call replaces the dialog; the old one is destroyed only after the new one has been
  // built.
  dialog_ = std::make_unique<ConfigurationDialog>(form, config_, services_, sessions);
  dialog_->show();
}

QWidget& DialogTest::show_panel(const char* name) {
  QTreeWidget* tree = dialog_->tree();
  // Panels may be nested in the tree, and without the recursive flag only top-level items would be
  // searched.
  QList<QTreeWidgetItem*> items = tree->findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive);
  EXPECT_EQ(items.size(), 1) << name;
  if (!items.isEmpty()) tree->setCurrentItem(items.front());
  SettingsPanel* panel = dialog_->panel(name);
  EXPECT_NE(panel, nullptr) << name;
  EXPECT_EQ(dialog_->current_panel(), panel) << name;
  return *panel;
}

void DialogTest::click(const char* panel, const char* label) {
  QAbstractButton* button = find_button(show_panel(panel), QString::fromUtf8(label));
  // A fatal failure returns from this helper only; the calling test goes on.
  ASSERT_NE(button, nullptr) << panel << ": " << label;
  // Near the left edge: a check box takes clicks on its box and label only.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->height() / 2, button->height() / 2));
}

void DialogTest::press(const char* label) {
  QAbstractButton* button = find_button(*dialog_, QString::fromUtf8(label));
  ASSERT_NE(button, nullptr) << label;
  QTest::mouseClick(button, Qt::LeftButton);
}

void DialogTest::type(const char* panel, const char* label, const QString& text) {
  QLineEdit* field = find_field(show_panel(panel), QString::fromUtf8(label));
  ASSERT_NE(field, nullptr) << panel << ": " << label;
  // Selecting and deleting empties the field first, so the setting sees an empty text before the
  // first key.
  field->selectAll();
  field->del();
  QTest::keyClicks(field, text);
}

}  // namespace zelbar::testing
