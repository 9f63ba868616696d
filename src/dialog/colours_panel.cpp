/*
 * Builds the controls for the terminal's colours and for the typed text's colour, and writes each
 * change straight into config(). The constructor lays out the groups and connects the signals,
 * while refreshes load the controls from the settings. List rows are not setting numbers when bold
 * as colour is off, so fill_list and selected_setting translate between the two through the colour
 * list functions. The echo colour is optional in the settings, and the panel remembers the last
 * one while it is off.
 */
#include "dialog/colours_panel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog/colour_list.h"
#include "dialog/dialog_services.h"
#include "dialog/dialog_text.h"
#include "settings/stored_forms.h"

namespace zelbar {

namespace {

// dialog_units_y counts in eighths of the font's line height, so 66 units come to 8.25 lines.
constexpr int kColourListHeight = 66;  // dialog units
// The components in the order their lines are shown. The order matters.
constexpr std::string_view kComponentNames[] = {"Red:", "Green:", "Blue:"};

// The index follows kComponentNames and values_: 0 red, 1 green, anything else blue.
int component(const Rgb& colour, int index) {
  return index == 0 ? colour.red : index == 1 ? colour.green : colour.blue;
}

}  // namespace

ColoursPanel::ColoursPanel(const PanelContext& context, const PanelInfo& info)
    : SettingsPanel(context, info) {
  QVBoxLayout& general = add_group(column(), "General options for colour usage");
  bold_as_colour_ = add_check_box(general, "&Bolded text is a different colour");
  // setChecked does not emit clicked, so loading the box during a refresh does not write back to
  // the settings.
  connect(bold_as_colour_, &QCheckBox::clicked, this, &ColoursPanel::bold_as_colour_clicked);
  on_refresh([this] { bold_as_colour_->setChecked(config().BoldAsColour != 0); });
  add_bound_check_box(general, "Attempt to use &logical palettes", &SessionConfig::TryPalette);
  add_colour_rows(add_group(column(), "Adjust the precise colours Tarno displays"));
  add_echo_colour_rows(add_group(column(), "Typed text"));
  column().addStretch();
}

void ColoursPanel::add_colour_rows(QVBoxLayout& rows) {
  colours_ = new QListWidget;
  colours_->setSelectionMode(QAbstractItemView::SingleSelection);
  colours_->setMinimumHeight(dialog_units_y(*colours_, kColourListHeight));
  rows.addWidget(make_label("Select a colo&ur and then click to modify it:", colours_));

  // Created without a parent; adding it to the outer layouts hands over ownership.
  auto* components = new QGridLayout;
  for (int i = 0; i < 3; ++i) {
    values_[i] = new QLabel;
    values_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    components->addWidget(make_label(kComponentNames[i]), i, 0);
    components->addWidget(values_[i], i, 1);
  }
  auto* modify = new QPushButton(QStringLiteral("&Modify..."));
  auto* side = new QVBoxLayout;
  side->addLayout(components);
  side->addWidget(modify);
  side->addStretch();
  auto* line = new QHBoxLayout;
  line->addWidget(colours_, 2);
  line->addLayout(side, 1);
  rows.addLayout(line);

  connect(colours_, &QListWidget::itemSelectionChanged, this, &ColoursPanel::show_selected_colour);
  connect(colours_, &QListWidget::itemDoubleClicked, this, &ColoursPanel::show_selected_colour);
  connect(modify, &QPushButton::clicked, this, &ColoursPanel::modify_colour);
}

void ColoursPanel::add_echo_colour_rows(QVBoxLayout& rows) {
  echo_coloured_ = add_check_box(rows, "Show &typed text in its own colour");
  connect(echo_coloured_, &QCheckBox::clicked, this, &ColoursPanel::echo_colour_clicked);
  echo_value_ = new QLabel;
  auto* choose = new QPushButton(QStringLiteral("C&hoose..."));
  connect(choose, &QPushButton::clicked, this, &ColoursPanel::choose_echo_colour);
  auto* line = new QHBoxLayout;
  line->addWidget(make_label("Typed text colour:"));
  line->addWidget(echo_value_);
  line->addStretch();
  line->addWidget(choose);
  rows.addLayout(line);
  on_refresh([this] {
    // Only a stored colour replaces the remembered one. When the setting is off, the panel keeps
    // the colour it had, at first kDefaultEchoColour.
    if (config().EchoColour) last_echo_colour_ = *config().EchoColour;
    show_echo_colour();
  });
}

// Setting 0, Default Foreground, is in both the long and the short list, so a refresh always ends
// with a row selected.
void ColoursPanel::refresh_own_controls() { fill_list(0); }

void ColoursPanel::echo_colour_clicked(bool checked) {
  if (!ready()) return;
  // Clearing the optional loses the colour, so ticking the box again takes it from
  // last_echo_colour_.
  if (checked)
    config().EchoColour = last_echo_colour_;
  else
    config().EchoColour.reset();
  show_echo_colour();
}

// Choosing a colour also turns the typed text's colour on.
void ColoursPanel::choose_echo_colour() {
  if (!ready()) return;
  std::optional<Rgb> chosen = services().choose_colour(window(), config().EchoColour.value_or(last_echo_colour_));
  if (!chosen) return;
  // Both are set, so turning the box off and on again brings back this choice.
  config().EchoColour = last_echo_colour_ = *chosen;
  show_echo_colour();
}

// The value shown is the stored form: "r,g,b", or "none".
void ColoursPanel::show_echo_colour() {
  const std::optional<Rgb>& colour = config().EchoColour;
  echo_coloured_->setChecked(colour.has_value());
  echo_value_->setText(colour ? to_qt(colour_text(*colour)) : QStringLiteral("none"));
}

void ColoursPanel::bold_as_colour_clicked(bool checked) {
  if (!ready()) return;
  config().BoldAsColour = checked ? 1 : 0;
  if (colours_->count() != colour_list_size(checked)) fill_list(selected_setting());
}

// Selects the entry of `selected_setting` when the list holds it.
void ColoursPanel::fill_list(int selected_setting) {
  bool bold = config().BoldAsColour != 0;
  colours_->clear();
  for (int setting : colour_list_settings(bold)) colours_->addItem(to_qt(kColourNames[setting]));
  // The short list leaves out the bold variants: setting 8 (ANSI Red) is row 5 there, but setting
  // 9 gives -1 and no row is selected.
  int entry = selected_setting < 0 ? -1 : colour_entry_for_setting(selected_setting, bold);
  if (entry >= 0) colours_->setCurrentRow(entry);
  show_selected_colour();
}

int ColoursPanel::selected_setting() const {
  QList<QListWidgetItem*> selected = colours_->selectedItems();
  if (selected.isEmpty()) return -1;
  // The same row can mean different settings: row 5 is Cursor Colour (5) with bold as colour on
  // and ANSI Red (8) with it off.
  return colour_setting_for_entry(colours_->row(selected.front()), config().BoldAsColour != 0);
}

void ColoursPanel::show_selected_colour() {
  int setting = selected_setting();
  // With nothing selected the labels keep their previous numbers.
  if (setting < 0) return;
  for (int i = 0; i < 3; ++i) values_[i]->setNum(component(config().Colour[setting], i));
}

void ColoursPanel::modify_colour() {
  int setting = selected_setting();
  // -1 must not reach the Colour array as an index.
  if (!ready() || setting < 0) return;
  std::optional<Rgb> chosen = services().choose_colour(window(), config().Colour[setting]);
  // Cancelling the chooser leaves the setting as it was.
  if (!chosen) return;
  config().Colour[setting] = *chosen;
  show_selected_colour();
}

}  // namespace zelbar
