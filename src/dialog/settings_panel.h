// The base of every settings panel: its column of rows, and the bindings
// through which its controls write their settings the moment they change
// and are set again from the settings by refresh_controls.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/panel_rows.h"
#include "dialog/panel_table.h"
#include "settings/session_config.h"

class QCheckBox;
class QLineEdit;
class QVBoxLayout;

namespace zelbar {

class DialogServices;

// What every panel of one dialog shares.
struct PanelContext {
  SessionConfig& config;
  DialogServices& services;
  DialogForm form;
  // Off while the controls are made and filled: what they report then is
  // not the user's doing and is ignored.
  const bool& controls_ready;
};

class SettingsPanel : public QWidget {
  Q_OBJECT

 public:
  SettingsPanel(const PanelContext& context, const PanelInfo& info);

  const PanelInfo& info() const { return info_; }
  // Sets every control from the settings.
  void refresh_controls();

 protected:
  virtual void refresh_own_controls() {}

  QVBoxLayout& column() { return *column_; }
  SessionConfig& config() const { return context_.config; }
  DialogServices& services() { return context_.services; }
  DialogForm form() const { return context_.form; }
  bool ready() const { return context_.controls_ready; }
  const bool& ready_flag() const { return context_.controls_ready; }

  QCheckBox* add_bound_check_box(QBoxLayout& rows, std::string_view label, int SessionConfig::*setting);
  // `size` counts the NUL, as the setting's capacity does.
  void bind_text(QLineEdit* edit, std::string SessionConfig::*setting, int size);
  // Only a text that reads as a number changes the setting.
  void bind_number(QLineEdit* edit, int SessionConfig::*setting);
  // Nothing when the number is accepted, otherwise why it is refused.
  using NumberRefusal = std::function<std::optional<std::string>(int)>;
  // As above, but a refused number never reaches the setting: once the
  // field is left (or Enter pressed) a stop box says why and the field
  // shows the setting again.
  void bind_number(QLineEdit* edit, int SessionConfig::*setting, NumberRefusal refusal);
  // Button k stands for the value k.
  void bind_radio(const RadioButtons& radio, int SessionConfig::*setting);
  void bind_radio(const RadioButtons& radio, std::function<int(const SessionConfig&)> choice,
                  std::function<void(int, SessionConfig&)> apply);
  // Runs with the other refreshes, in the order bound.
  void on_refresh(std::function<void()> refresh);

 private:
  PanelContext context_;
  const PanelInfo& info_;
  QVBoxLayout* column_;
  std::vector<std::function<void()>> refreshers_;
};

// Checks the button of `choice`; none for -1.
void check_radio(const RadioButtons& radio, int choice);

}  // namespace zelbar
