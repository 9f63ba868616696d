// The "Session" panel: host, port and protocol and the stored sessions
// (start-up form only), and "Close Window on E&xit".
#pragma once

#include "dialog/settings_panel.h"

class QCheckBox;
class QLineEdit;

namespace zelbar {

class StoredSessions;
class StoredSessionsBox;

class SessionPanel : public SettingsPanel {
  Q_OBJECT

 public:
  // `sessions` is used by the start-up form only.
  SessionPanel(const PanelContext& context, const PanelInfo& info, StoredSessions* sessions);

  // Where the focus starts: the host name, or the one check box of the
  // reconfiguration form.
  QWidget* first_control() const;
  StoredSessionsBox* stored_sessions() const { return stored_sessions_; }

 signals:
  void settings_loaded();
  void open_requested();

 protected:
  void refresh_own_controls() override;

 private:
  void add_host_group();
  void add_stored_sessions_group(StoredSessions& sessions);
  void protocol_clicked(int button);

  QLineEdit* host_field_ = nullptr;
  QLineEdit* port_field_ = nullptr;
  QCheckBox* close_on_exit_ = nullptr;
  StoredSessionsBox* stored_sessions_ = nullptr;
};

}  // namespace zelbar
