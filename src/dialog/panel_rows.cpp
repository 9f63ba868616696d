/*
 * Builds the labels, fields and buttons of the settings panels and appends them to a column the
 * caller supplies. The widgets start without a parent and get one from Qt once their layout
 * belongs to a widget, so callers hold plain pointers and delete nothing. Fields and buttons are
 * returned for the caller to connect to settings.
 */
#include "dialog/panel_rows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialog/dialog_text.h"

namespace zelbar {

namespace {

constexpr int kRadioLabelGap = 2;

QLineEdit* make_edit() {
  auto* edit = new QLineEdit;
  edit->setFocusPolicy(Qt::StrongFocus);
  return edit;
}

RadioButtons make_radio_buttons(std::initializer_list<std::string_view> labels) {
  RadioButtons radio;
  for (std::string_view label : labels) radio.buttons.push_back(new QRadioButton(to_qt(label)));
  radio.group = new QButtonGroup;
  // The ids are given explicitly because Qt would otherwise number the buttons itself with
  // negative ids, and callers use the id as the position of the choice.
  for (int k = 0; k < static_cast<int>(radio.buttons.size()); ++k)
    radio.group->addButton(radio.buttons[k], k);
  return radio;
}

// The group belongs to the first button's parent once the buttons are laid
// out; until then it belongs to the first button.
void keep_group_with_buttons(RadioButtons& radio) {
  // A layout adopts widgets but not a button group, so the group needs an owner of its own. As a
  // child of the first button it is destroyed with that button.
  if (!radio.buttons.empty()) radio.group->setParent(radio.buttons.front());
}

}  // namespace

// The label names its control for screen readers too: Qt finds the buddy's
// label for text fields, but not for lists.
QLabel* make_label(std::string_view text, QWidget* buddy) {
  auto* label = new QLabel(to_qt(text));
  if (buddy != nullptr) {
    label->setBuddy(buddy);
    // A name the control already has is kept.
    if (buddy->accessibleName().isEmpty()) {
      // Screen readers should get the bare words: "Colu&mns" becomes "Columns", and a closing
      // colon is dropped.
      buddy->setAccessibleName(label->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed());
    }
  }
  return label;
}

void add_panel_title(QBoxLayout& column, std::string_view title) {
  column.addWidget(make_label(title));
}

QVBoxLayout& add_group(QBoxLayout& column, std::string_view title) {
  auto* group = new QGroupBox(to_qt(title));
  // Constructing the layout on the group box installs it there, so rows added later become
  // children of the box. The reference returned stays valid as long as the box does.
  auto* rows = new QVBoxLayout(group);
  column.addWidget(group);
  return *rows;
}

QCheckBox* add_check_box(QBoxLayout& column, std::string_view label) {
  auto* box = new QCheckBox(to_qt(label));
  column.addWidget(box);
  return box;
}

RadioButtons add_radio_row(QBoxLayout& column, std::string_view label,
                           std::initializer_list<std::string_view> buttons, int columns) {
  RadioButtons radio = make_radio_buttons(buttons);
  column.addWidget(make_label(label));
  auto* grid = new QGridLayout;
  // Fills the grid row by row: with 2 columns, button 3 lands in row 1, column 1. `columns` must
  // be above zero, since it divides.
  for (int k = 0; k < static_cast<int>(radio.buttons.size()); ++k)
    grid->addWidget(radio.buttons[k], k / columns, k % columns);
  for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
  column.addLayout(grid);
  column.addSpacing(kRadioLabelGap);
  keep_group_with_buttons(radio);
  return radio;
}

RadioButtons add_radio_column(QBoxLayout& column, std::string_view label,
                              std::initializer_list<std::string_view> buttons) {
  RadioButtons radio = make_radio_buttons(buttons);
  column.addWidget(make_label(label));
  for (QRadioButton* button : radio.buttons) column.addWidget(button);
  column.addSpacing(kRadioLabelGap);
  keep_group_with_buttons(radio);
  return radio;
}

QLineEdit* add_label_and_edit(QBoxLayout& column, std::string_view label, int edit_share) {
  QLineEdit* edit = make_edit();
  auto* line = new QHBoxLayout;
  // The two stretch factors add up to 100, so a share of 25 leaves 75 for the label. The share has
  // to stay within 0 to 100.
  line->addWidget(make_label(label, edit), 100 - edit_share);
  line->addWidget(edit, edit_share);
  column.addLayout(line);
  return edit;
}

std::vector<QLineEdit*> add_labels_over_edits(QBoxLayout& column,
                                              std::initializer_list<LabelShare> pairs) {
  std::vector<QLineEdit*> edits;
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(1);
  int c = 0;
  // Labels go in grid row 0 and fields in row 1. The fields are returned in the order of the
  // pairs, which callers rely on when they index the result.
  for (const LabelShare& pair : pairs) {
    QLineEdit* edit = make_edit();
    grid->addWidget(make_label(pair.label, edit), 0, c);
    grid->addWidget(edit, 1, c);
    grid->setColumnStretch(c, pair.share);
    edits.push_back(edit);
    ++c;
  }
  column.addLayout(grid);
  return edits;
}

TextAndButton add_text_and_button(QBoxLayout& column, std::string_view button) {
  TextAndButton row{new QLabel, new QPushButton(to_qt(button))};
  // The text is set later and may hold settings text; plain format keeps Qt from reading markup in
  // it.
  row.text->setTextFormat(Qt::PlainText);
  auto* line = new QHBoxLayout;
  line->addWidget(row.text, 3);
  line->addWidget(row.button, 1);
  column.addLayout(line);
  return row;
}

}  // namespace zelbar
