/*
 * Runs the configuration dialog modally in one of its two forms and reports whether it was
 * accepted.
 */
#include "dialog/settings_dialogs.h"

#include <QWidget>

#include "dialog/configuration_dialog.h"
#include "dialog/stored_sessions.h"

namespace zelbar {

bool run_startup_dialog(QWidget* parent, SessionConfig& config, SessionStore& store,
                        SessionSettings& settings, DialogServices& services) {
  // Declared before the dialog, which holds a pointer to it, so that it is destroyed after the
  // dialog.
  StoredSessions sessions(store, settings);
  ConfigurationDialog dialog(DialogForm::kStartup, config, services, &sessions, parent);
  return dialog.exec() == QDialog::Accepted;
}

bool run_reconfiguration_dialog(QWidget* window, SessionConfig& config, DialogServices& services) {
  ConfigurationDialog dialog(DialogForm::kReconfiguration, config, services, nullptr, window);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Reached only after acceptance, so a cancelled dialog leaves a maximized or minimized window as
  // it is.
  if (window != nullptr && (window->isMaximized() || window->isMinimized())) window->showNormal();
  return true;
}

}  // namespace zelbar
