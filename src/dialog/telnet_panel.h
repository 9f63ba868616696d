// The "Telnet" panel of the start-up form: terminal speed, the environment
// variables sent to the server, and the OLD_ENVIRON reading.
#pragma once

#include "dialog/settings_panel.h"

class QLineEdit;
class QListWidget;

namespace zelbar {

class TelnetPanel : public SettingsPanel {
  Q_OBJECT

 public:
  TelnetPanel(const PanelContext& context, const PanelInfo& info);

 protected:
  void refresh_own_controls() override;

 private:
  void add_environment(QVBoxLayout& rows);
  void add_entry();
  void remove_entry();

  QLineEdit* variable_ = nullptr;
  QLineEdit* value_ = nullptr;
  QListWidget* entries_ = nullptr;
};

}  // namespace zelbar
