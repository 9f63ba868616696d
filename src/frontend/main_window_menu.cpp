// The system menu's commands, offered as a popup menu (Alt+Space, Alt
// alone, Ctrl+right click).
#include <QTimer>
#include <unistd.h>

#include "dialog/about_box.h"
#include "dialog/settings_dialogs.h"
#include "frontend/command_line.h"
#include "frontend/help_viewer.h"
#include "frontend/instance_launcher.h"
#include "frontend/main_window.h"
#include "frontend/qt_platform.h"
#include "settings/session_list.h"
#include "settings/settings_image.h"

namespace zelbar {

namespace {

constexpr int kMaxSavedSessions = 255;

}  // namespace

void MainWindow::build_system_menu() {
  connect(system_menu_.addAction(QStringLiteral("Ne&w Session...")), &QAction::triggered, this,
          &MainWindow::new_session);
  connect(system_menu_.addAction(QStringLiteral("&Duplicate Session")), &QAction::triggered, this,
          &MainWindow::duplicate_session);
  saved_sessions_menu_.setTitle(QStringLiteral("Sa&ved Sessions"));
  std::vector<std::string> names = build_session_list(store_);
  // The first entry is "Default Settings", which is not offered.
  for (std::size_t k = 1; k < names.size() && static_cast<int>(k) <= kMaxSavedSessions; ++k) {
    std::string name = names[k];
    QAction* action = saved_sessions_menu_.addAction(QString::fromLatin1(name.c_str()));
    connect(action, &QAction::triggered, this, [this, name] { saved_session(name); });
  }
  system_menu_.addMenu(&saved_sessions_menu_);
  connect(system_menu_.addAction(QStringLiteral("Chan&ge Settings...")), &QAction::triggered, this,
          &MainWindow::change_settings);
  system_menu_.addSeparator();
  connect(system_menu_.addAction(QStringLiteral("C&opy All to Clipboard")), &QAction::triggered, this,
          &MainWindow::copy_all);
  connect(system_menu_.addAction(QStringLiteral("C&lear Scrollback")), &QAction::triggered, this,
          &MainWindow::clear_scrollback);
  system_menu_.addSeparator();
  connect(system_menu_.addAction(QStringLiteral("&Help on Commands...")), &QAction::triggered, this,
          &MainWindow::show_command_help);
  connect(system_menu_.addAction(QStringLiteral("&About Tarno")), &QAction::triggered, this,
          &MainWindow::about);
}

void MainWindow::popup_system_menu() {
  if (finished_) return;
  system_menu_.popup(mapToGlobal(QPoint(0, 0)));
}

// From inside a key message: the menu opens once the key is done with.
void MainWindow::open_system_menu() { QTimer::singleShot(0, this, &MainWindow::popup_system_menu); }

void MainWindow::new_session() {
  std::string error;
  start_independent_instance(platform_.program_path(), {}, -1, error);
}

// The copy reads the settings image from an inherited memory file.
void MainWindow::duplicate_session() {
  int fd = create_settings_memfd(session_->config());
  if (fd < 0) return;
  std::string error;
  start_independent_instance(platform_.program_path(), {duplicate_session_line(fd)}, fd, error);
  ::close(fd);
}

void MainWindow::saved_session(const std::string& name) {
  std::string error;
  start_independent_instance(platform_.program_path(), {"@" + name}, -1, error);
}

void MainWindow::change_settings() {
  if (run_reconfiguration_dialog(this, session_->config(), *dialog_services_)) apply_new_settings();
}

void MainWindow::copy_all() { session_->terminal().terminal_copy_all(); }

void MainWindow::clear_scrollback() { session_->terminal().terminal_clear_scrollback(); }

// Modeless, and only one at a time, as the about box.
void MainWindow::show_command_help() {
  if (help_viewer_) {
    help_viewer_->raise();
    help_viewer_->activateWindow();
    return;
  }
  help_viewer_ = show_help_viewer(this);
}

// Modeless, and only one at a time.
void MainWindow::about() {
  if (about_box_) {
    about_box_->raise();
    about_box_->activateWindow();
    return;
  }
  about_box_ = show_about_box(this);
}

}  // namespace zelbar
