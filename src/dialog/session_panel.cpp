/*
 * Builds a panel whose groups depend on the form: host and protocol, stored sessions, and a check
 * box that is always there. Host, port and check box use the base class's bindings, while the
 * protocol buttons have their own handler because a click can also change the port. Signals from
 * the stored-sessions box are passed on as the panel's own. Members of a group that was not built
 * stay null, which the later methods test for.
 */
#include "dialog/session_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "dialog/radio_choices.h"
#include "dialog/stored_sessions_box.h"

namespace zelbar {

SessionPanel::SessionPanel(const PanelContext& context, const PanelInfo& info,
                           StoredSessions* sessions)
    : SettingsPanel(context, info) {
  if (form_has(form(), StartupPart::kHostAndProtocol)) add_host_group();
  if (sessions != nullptr && form_has(form(), StartupPart::kStoredSessions))
    add_stored_sessions_group(*sessions);
  QVBoxLayout& closing = add_group(column(), "");
  close_on_exit_ = add_bound_check_box(closing, "Close Window on E&xit", &SessionConfig::CloseOnExit);
  column().addStretch();
}

void SessionPanel::add_host_group() {
  QVBoxLayout& host = add_group(column(), "Specify your connection by host name");
  std::vector<QLineEdit*> edits = add_labels_over_edits(host, {{"Host &Name", 75}, {"&Port", 25}});
  host_field_ = edits[0];
  port_field_ = edits[1];
  bind_text(host_field_, &SessionConfig::HostName, kHostNameSize);
  bind_number(port_field_, &SessionConfig::PortNumber);
  RadioButtons protocol = add_radio_row(host, "Protocol:", {"&Raw", "&Telnet"}, 3);
  // Button k is Protocol k: 0 raw, 1 Telnet.
  connect(protocol.group, &QButtonGroup::idClicked, this, &SessionPanel::protocol_clicked);
  // A Protocol of 3, for example, is outside the two buttons, so plain_choice gives -1 and neither
  // button is checked.
  on_refresh([this, protocol] { check_radio(protocol, plain_choice(config().Protocol, 2)); });
}

void SessionPanel::add_stored_sessions_group(StoredSessions& sessions) {
  QVBoxLayout& group = add_group(column(), "Load, save or delete a stored session");
  // The ready flag is passed on by reference, so the box sees it change along with the rest of the
  // dialog.
  stored_sessions_ = new StoredSessionsBox(sessions, config(), services(), ready_flag());
  group.addWidget(stored_sessions_);
  connect(stored_sessions_, &StoredSessionsBox::settings_loaded, this, &SessionPanel::settings_loaded);
  connect(stored_sessions_, &StoredSessionsBox::open_requested, this, &SessionPanel::open_requested);
}

void SessionPanel::protocol_clicked(int button) {
  if (!ready()) return;
  // With port 22 set, a click on Telnet makes PortNumber 23 and the field must follow. Its
  // textChanged binding then writes the same 23 back, which changes nothing.
  if (choose_protocol(button, config())) port_field_->setText(QString::number(config().PortNumber));
}

void SessionPanel::refresh_own_controls() {
  if (stored_sessions_ != nullptr) stored_sessions_->refresh_controls();
}

QWidget* SessionPanel::first_control() const {
  if (host_field_ != nullptr) return host_field_;
  return close_on_exit_;
}

}  // namespace zelbar
