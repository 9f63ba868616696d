// The rows the settings panels are assembled from. Each adds its widgets to
// a column layout; labels keep their "&" mnemonics, "&&" shows one "&".
#pragma once

#include <QString>
#include <initializer_list>
#include <string_view>
#include <vector>

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace zelbar {

void add_panel_title(QBoxLayout& column, std::string_view title);

// A framed group, titled when `title` is not empty; its rows go in the
// column returned.
QVBoxLayout& add_group(QBoxLayout& column, std::string_view title);

QCheckBox* add_check_box(QBoxLayout& column, std::string_view label);

struct RadioButtons {
  QButtonGroup* group = nullptr;  // button k has the id k
  std::vector<QRadioButton*> buttons;
};

// The label, then the buttons side by side in `columns` equal columns.
RadioButtons add_radio_row(QBoxLayout& column, std::string_view label,
                           std::initializer_list<std::string_view> buttons, int columns);
// The label, then one button per line.
RadioButtons add_radio_column(QBoxLayout& column, std::string_view label,
                              std::initializer_list<std::string_view> buttons);

// The label on the left, the edit taking `edit_share` percent on the right.
QLineEdit* add_label_and_edit(QBoxLayout& column, std::string_view label, int edit_share);

struct LabelShare {
  std::string_view label;
  int share;  // percent of the width
};
// Pairs side by side, each label over its edit.
std::vector<QLineEdit*> add_labels_over_edits(QBoxLayout& column,
                                              std::initializer_list<LabelShare> pairs);

struct TextAndButton {
  QLabel* text = nullptr;
  QPushButton* button = nullptr;
};
// A text over three quarters, a button in the last quarter.
TextAndButton add_text_and_button(QBoxLayout& column, std::string_view button);

// A label whose mnemonic moves the focus to `buddy`.
QLabel* make_label(std::string_view text, QWidget* buddy = nullptr);

}  // namespace zelbar
