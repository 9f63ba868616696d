/*
 * Builds a panel that binds the terminal speed and the OLD_ENVIRON choice to their settings and
 * edits the environment list by hand. Row n of the list shows entry n of config().Environment.
 * refresh_own_controls sets up that match, and the add and remove handlers keep it by changing the
 * setting first and then the one row concerned. The variable and value fields are only input for
 * the Add button, so a refresh leaves them alone.
 */
#include "dialog/telnet_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog/dialog_services.h"
#include "dialog/dialog_text.h"
#include "dialog/environment_edit.h"
#include "dialog/tab_stop_delegate.h"

namespace zelbar {

namespace {

constexpr int kEnvironmentListHeight = 42;  // dialog units
constexpr int kTabSpacing = 32;
constexpr std::string_view kTooBigText = "Environment too big";
constexpr std::string_view kTooBigTitle = "Tarno Error";

}  // namespace

TelnetPanel::TelnetPanel(const PanelContext& context, const PanelInfo& info)
    : SettingsPanel(context, info) {
  QVBoxLayout& sent = add_group(column(), "Data to send to the server");
  bind_text(add_label_and_edit(sent, "Terminal-&speed string", 50), &SessionConfig::TerminalSpeed,
            kTerminalSpeedSize);
  add_environment(sent);

  QVBoxLayout& adjustments = add_group(column(), "Telnet protocol adjustments");
  // The button number is the value stored in RFCEnviron: 0 for BSD and 1 for RFC 1408.
  bind_radio(add_radio_row(adjustments, "Handling of OLD_ENVIRON ambiguity:",
                           {"&BSD (commonplace)", "R&FC 1408 (unusual)"}, 2),
             &SessionConfig::RFCEnviron);
  column().addStretch();
}

// Two lines of label, field and button (10-30 %, 30-65 %, 75-100 %), then the list.
void TelnetPanel::add_environment(QVBoxLayout& rows) {
  variable_ = new QLineEdit;
  variable_->setMaxLength(kEnvironmentEntryLength);
  value_ = new QLineEdit;
  value_->setMaxLength(kEnvironmentEntryLength);
  auto* add = new QPushButton(QStringLiteral("A&dd"));
  auto* remove = new QPushButton(QStringLiteral("&Remove"));
  rows.addWidget(make_label("Environment variables:"));
  auto* grid = new QGridLayout;
  grid->addWidget(make_label("&Variable", variable_), 0, 1);
  grid->addWidget(variable_, 0, 2);
  grid->addWidget(add, 0, 4);
  grid->addWidget(make_label("Va&lue", value_), 1, 1);
  grid->addWidget(value_, 1, 2);
  grid->addWidget(remove, 1, 4);
  // The stretches add up to 100, so they read as percentages. Columns 0 and 3 hold no widgets and
  // serve as the left margin and the gap before the buttons.
  for (auto [c, stretch] : {std::pair{0, 10}, {1, 20}, {2, 35}, {3, 10}, {4, 25}})
    grid->setColumnStretch(c, stretch);
  rows.addLayout(grid);

  entries_ = new QListWidget;
  entries_->setAccessibleName(QStringLiteral("Environment variables"));
  entries_->setSelectionMode(QAbstractItemView::SingleSelection);
  // With no stops of its own, the delegate places each field after a tab at the next multiple of
  // kTabSpacing. The list is the delegate's parent and deletes it.
  entries_->setItemDelegate(new TabStopDelegate({}, kTabSpacing, entries_));
  entries_->setMinimumHeight(dialog_units_y(*entries_, kEnvironmentListHeight));
  rows.addWidget(entries_);

  connect(add, &QPushButton::clicked, this, &TelnetPanel::add_entry);
  connect(remove, &QPushButton::clicked, this, &TelnetPanel::remove_entry);
}

// Refills the list from the setting in order, which also drops the selection, so Remove then has
// no row until the user picks one.
void TelnetPanel::refresh_own_controls() {
  entries_->clear();
  for (const std::string& entry : config().Environment) entries_->addItem(to_qt(entry));
}

void TelnetPanel::add_entry() {
  if (!ready()) return;
  switch (add_environment_entry(config().Environment, from_qt(variable_->text()), from_qt(value_->text()))) {
    case EnvironmentAdd::kAdded:
      // The row is made from the stored entry rather than from the two fields, so it reads the
      // same as it will after a refresh.
      entries_->addItem(to_qt(config().Environment.back()));
      // The fields are cleared only on success; after a beep or the error box the typed text is
      // still there to be corrected.
      variable_->clear();
      value_->clear();
      return;
    case EnvironmentAdd::kEmptyName:
    case EnvironmentAdd::kEmptyValue:
      services().beep();
      return;
    case EnvironmentAdd::kTooBig:
      services().show_stop_box(window(), kTooBigText, kTooBigTitle);
      return;
  }
}

void TelnetPanel::remove_entry() {
  if (!ready()) return;
  QList<QListWidgetItem*> selected = entries_->selectedItems();
  // With nothing selected the row is -1, and the refusal from remove_environment_entry then leads
  // to the beep.
  int row = selected.isEmpty() ? -1 : entries_->row(selected.front());
  if (!remove_environment_entry(config().Environment, row)) {
    services().beep();
    return;
  }
  // takeItem hands ownership of the item to the caller, so it has to be deleted here. The setting
  // has already lost its entry at this row, and removing the row lines the two up again.
  delete entries_->takeItem(row);
}

}  // namespace zelbar
