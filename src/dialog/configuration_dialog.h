// The configuration dialog: a tree of panels on the left, the chosen panel
// on the right, and the buttons of its form below. Its controls edit the
// live settings; cancelling the reconfiguration form puts back the settings
// it was opened with.
#pragma once

#include <QDialog>
#include <vector>

#include "dialog/panel_table.h"
#include "settings/session_config.h"

class QPushButton;
class QStackedWidget;
class QTreeWidget;

namespace zelbar {

class DialogServices;
class SessionPanel;
class SettingsPanel;
class StoredSessions;

class ConfigurationDialog : public QDialog {
  Q_OBJECT

 public:
  // `sessions` is for the start-up form and may be null for it in tests;
  // the reconfiguration form ignores it.
  ConfigurationDialog(DialogForm form, SessionConfig& config, DialogServices& services,
                      StoredSessions* sessions, QWidget* parent = nullptr);

  QTreeWidget* tree() const { return tree_; }
  // The panel of that tree item, or nullptr.
  SettingsPanel* panel(std::string_view name) const;
  SettingsPanel* current_panel() const;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* make_tree_column();
  QLayout* make_buttons();
  void build_panels(StoredSessions* sessions);
  void fit_tree_to_items();
  void add_panel(SettingsPanel* panel);
  void refresh_controls();
  void show_selected_panel();
  void open_pressed();
  void about_pressed();

  DialogForm form_;
  SessionConfig& config_;
  const SessionConfig opened_with_;
  DialogServices& services_;
  bool controls_ready_ = false;
  bool centred_ = false;
  QTreeWidget* tree_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  SessionPanel* session_panel_ = nullptr;
  std::vector<SettingsPanel*> panels_;
};

// The dialog's title in each form.
QString dialog_caption(DialogForm form);

}  // namespace zelbar
