// The window's menu bar: Session, Edit, View and Help, each item a command
// of the main window. The bar can be hidden from View; Reconnect is offered
// only while the connection is closed.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <string>
#include <vector>

namespace zelbar {

class MainWindow;

class WindowMenus {
 public:
  WindowMenus(MainWindow& window, QWidget* parent, const std::vector<std::string>& saved_sessions);

  QMenuBar& bar() { return bar_; }
  void set_connected(bool connected) { reconnect_->setEnabled(!connected); }
  void set_bar_shown(bool shown);
  void set_full_screen(bool on) { full_screen_->setChecked(on); }
  // The item with this text (without its "&"), for the tests and the
  // accessibility tree; nullptr when there is none.
  QAction* find(const QString& text) const;

 private:
  void build_session_menu(const std::vector<std::string>& saved_sessions);
  void build_edit_menu();
  void build_view_menu();
  void build_help_menu();

  MainWindow& window_;
  QMenuBar bar_;
  QMenu session_, saved_, edit_, view_, help_;
  QAction* reconnect_ = nullptr;
  QAction* menu_bar_ = nullptr;
  QAction* full_screen_ = nullptr;
};

}  // namespace zelbar
