#include "dialog/settings_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

#include "dialog/dialog_services.h"
#include "dialog/dialog_text.h"
#include "dialog/radio_choices.h"
#include "dialog/setting_text.h"

namespace zelbar {

namespace {
constexpr std::string_view kRefusedNumberTitle = "Tarno Error";
}  // namespace

// The context is copied, but its members are references, so the panel follows the live settings
// and flag. The PanelInfo is kept by reference and must outlive the panel.
SettingsPanel::SettingsPanel(const PanelContext& context, const PanelInfo& info)
    : context_(context), info_(info), column_(new QVBoxLayout(this)) {
  setObjectName(to_qt(info.name));
  column_->setContentsMargins(0, 0, 0, 0);
  add_panel_title(*column_, info.title);
}

void SettingsPanel::refresh_controls() {
  for (const auto& refresh : refreshers_) refresh();
  refresh_own_controls();
}

void SettingsPanel::on_refresh(std::function<void()> refresh) {
  refreshers_.push_back(std::move(refresh));
}

QCheckBox* SettingsPanel::add_bound_check_box(QBoxLayout& rows, std::string_view label,
                                              int SessionConfig::*setting) {
  QCheckBox* box = add_check_box(rows, label);
  // clicked is emitted for the user's clicks but not for setChecked, so a refresh does not come
  // back through this handler.
  connect(box, &QCheckBox::clicked, this, [this, setting](bool checked) {
    if (ready()) config().*setting = checked ? 1 : 0;
  });
  on_refresh([this, box, setting] { box->setChecked(config().*setting != 0); });
  return box;
}

void SettingsPanel::bind_text(QLineEdit* edit, std::string SessionConfig::*setting, int size) {
  // The field's limit counts characters while cut_to_setting counts bytes, so the handler still
  // cuts text whose encoded form is longer.
  edit->setMaxLength(size - 1);
  connect(edit, &QLineEdit::textChanged, this, [this, setting, size](const QString& text) {
    if (ready()) config().*setting = cut_to_setting(from_qt(text), size);
  });
  on_refresh([this, edit, setting] { edit->setText(to_qt(config().*setting)); });
}

void SettingsPanel::bind_number(QLineEdit* edit, int SessionConfig::*setting) {
  connect(edit, &QLineEdit::textChanged, this, [this, setting](const QString& text) {
    if (!ready()) return;
    // Text such as "" or "22x" leaves the last good number in the setting. The field keeps what
    // was typed until the next refresh puts that number back.
    if (std::optional<int> number = read_unsigned_field(from_qt(text))) config().*setting = *number;
  });
  on_refresh([this, edit, setting] { edit->setText(QString::number(config().*setting)); });
}

void SettingsPanel::bind_number(QLineEdit* edit, int SessionConfig::*setting, NumberRefusal refusal) {
  // The value from before the field was edited: the numbers typed on the
  // way to a refused one (200000 on the way to 2000000) are not kept.
  auto before_edit = std::make_shared<int>(0);
  connect(edit, &QLineEdit::textChanged, this, [this, setting, refusal](const QString& text) {
    if (!ready()) return;
    std::optional<int> number = read_unsigned_field(from_qt(text));
    if (number && !refusal(*number)) config().*setting = *number;
  });
  connect(edit, &QLineEdit::editingFinished, this, [this, edit, setting, refusal, before_edit] {
    if (!ready()) return;
    std::optional<int> number = read_unsigned_field(from_qt(edit->text()));
    std::optional<std::string> why = number ? refusal(*number) : std::nullopt;
    if (!why) {
      *before_edit = config().*setting;
      return;
    }
    config().*setting = *before_edit;
    edit->setText(QString::number(*before_edit));
    services().show_stop_box(window(), *why, kRefusedNumberTitle);
  });
  on_refresh([this, edit, setting, before_edit] {
    *before_edit = config().*setting;
    edit->setText(QString::number(config().*setting));
  });
}

// Wraps the general overload with a direct mapping: in a group of two, the values 0 and 1 check
// their buttons, and a value of 5 checks none.
void SettingsPanel::bind_radio(const RadioButtons& radio, int SessionConfig::*setting) {
  int buttons = static_cast<int>(radio.buttons.size());
  bind_radio(
      radio,
      [setting, buttons](const SessionConfig& config) { return plain_choice(config.*setting, buttons); },
      [setting](int button, SessionConfig& config) { config.*setting = button; });
}

void SettingsPanel::bind_radio(const RadioButtons& radio,
                               std::function<int(const SessionConfig&)> choice,
                               std::function<void(int, SessionConfig&)> apply) {
  connect(radio.group, &QButtonGroup::idClicked, this, [this, apply](int button) {
    if (ready()) apply(button, config());
  });
  // The lambdas outlive this call, so they hold copies of the button group's description and of
  // both functions.
  on_refresh([this, radio, choice] { check_radio(radio, choice(config())); });
}

// The range test covers values past the last button as well as -1, so an index from a choice
// function cannot run off the list.
void check_radio(const RadioButtons& radio, int choice) {
  if (choice >= 0 && choice < static_cast<int>(radio.buttons.size())) {
    radio.buttons[choice]->setChecked(true);
    return;
  }
  // An exclusive group keeps one button checked; unchecking all needs a pause.
  radio.group->setExclusive(false);
  for (QRadioButton* button : radio.buttons) button->setChecked(false);
  radio.group->setExclusive(true);
}

}  // namespace zelbar
