/*
 * Builds a panel that binds the mouse-button choice to MouseIsXterm and shows the Wordness table
 * as a list in which row n stands for character code n. The mouse choice goes through the base
 * class's bindings. The list is filled by refresh_own_controls and changed only by set_class, so
 * both depend on that row numbering. The class field is plain input for the Set button and is not
 * bound to a setting.
 */
#include "dialog/selection_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog/character_classes.h"
#include "dialog/dialog_services.h"
#include "dialog/dialog_text.h"
#include "dialog/tab_stop_delegate.h"

namespace zelbar {

namespace {

constexpr int kClassListHeight = 66;  // dialog units
constexpr int kTabSpacing = 32;

}  // namespace

SelectionPanel::SelectionPanel(const PanelContext& context, const PanelInfo& info)
    : SettingsPanel(context, info) {
  QVBoxLayout& mouse = add_group(column(), "Control which mouse button does which thing");
  // The first button writes 0 to MouseIsXterm and the second writes 1, so the order of the labels
  // is part of the setting's meaning.
  bind_radio(add_radio_column(mouse, "Action of mouse buttons:",
                              {"&Windows (Right pastes, Middle extends)",
                               "&xterm (Right extends, Middle pastes)"}),
             &SessionConfig::MouseIsXterm);
  add_character_classes(add_group(column(), "Control the select-one-word-at-a-time mode"));
  column().addStretch();
}

void SelectionPanel::add_character_classes(QVBoxLayout& rows) {
  classes_ = new QListWidget;
  classes_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The view does not take ownership of its delegate, so the list is passed as the parent that
  // deletes it.
  classes_->setItemDelegate(new TabStopDelegate({25, 61, 96, 128}, kTabSpacing, classes_));
  classes_->setMinimumHeight(dialog_units_y(*classes_, kClassListHeight));
  rows.addWidget(make_label("Character classes:", classes_));
  rows.addWidget(classes_);

  auto* set = new QPushButton(QStringLiteral("&Set"));
  class_field_ = new QLineEdit;
  QLabel* to_class = make_label("&to class", class_field_);
  to_class->setAlignment(Qt::AlignCenter);
  auto* line = new QHBoxLayout;
  line->addWidget(set, 30);
  line->addWidget(to_class, 40);
  line->addWidget(class_field_, 30);
  rows.addLayout(line);
  connect(set, &QPushButton::clicked, this, &SelectionPanel::set_class);
}

void SelectionPanel::refresh_own_controls() {
  classes_->clear();
  // Codes are added in ascending order with none left out, because set_class turns a row straight
  // back into an index of Wordness.
  for (int code = 0; code < kWordnessCount; ++code)
    classes_->addItem(to_qt(character_class_line(code, config().Wordness[code])));
}

void SelectionPanel::set_class() {
  if (!ready()) return;
  std::optional<std::uint16_t> value = read_character_class(from_qt(class_field_->text()));
  if (!value) {
    services().beep();
    return;
  }
  // With no row selected the loop does nothing, and there is no beep. Rewriting the item's text in
  // place keeps the selection, which a refill through refresh_own_controls would drop.
  for (QListWidgetItem* item : classes_->selectedItems()) {
    int code = classes_->row(item);
    config().Wordness[code] = *value;
    item->setText(to_qt(character_class_line(code, *value)));
  }
}

}  // namespace zelbar
