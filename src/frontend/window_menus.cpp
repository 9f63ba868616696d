/*
 * Builds the menu bar once, in the constructor, and ties its items to commands of the main window.
 * Choosing an item runs a small lambda that calls window_, so the work itself is done there. State
 * also flows the other way: the window reports its connection, menu bar and full screen state, and
 * the stored action pointers let those calls update the matching items. Those pointers are set
 * while the menus are built, so the build must be finished before such a call.
 */
#include "frontend/window_menus.h"

#include "frontend/main_window.h"

namespace zelbar {

namespace {

// The loop below starts at index 1 and includes this one, so a list of 300 names yields entries 1
// to 255 and leaves out the rest.
constexpr std::size_t kMaxSavedSessions = 255;

}  // namespace

// The build order is the order of the menus on the bar. As bar_ is a member but has a Qt parent,
// this object must be destroyed before that parent, which would otherwise delete bar_ itself.
WindowMenus::WindowMenus(MainWindow& window, QWidget* parent, const std::vector<std::string>& saved_sessions)
    : window_(window), bar_(parent) {
  bar_.setAccessibleName(QStringLiteral("Menu bar"));
  build_session_menu(saved_sessions);
  build_edit_menu();
  build_view_menu();
  build_help_menu();
}

void WindowMenus::build_session_menu(const std::vector<std::string>& saved_sessions) {
  session_.setTitle(QStringLiteral("&Session"));
  QObject::connect(session_.addAction(QStringLiteral("&New Session...")), &QAction::triggered, &bar_,
                   [this] { window_.new_session(); });
  QObject::connect(session_.addAction(QStringLiteral("&Duplicate Session")), &QAction::triggered, &bar_,
                   [this] { window_.duplicate_session(); });
  saved_.setTitle(QStringLiteral("Sa&ved Sessions"));
  // The first entry is "Default Settings", which is not offered.
  for (std::size_t k = 1; k < saved_sessions.size() && k <= kMaxSavedSessions; ++k) {
    // The lambda keeps its own copy of the name, because it runs long after the constructor's
    // reference to the list has ended.
    std::string name = saved_sessions[k];
    QObject::connect(saved_.addAction(QString::fromLatin1(name.c_str())), &QAction::triggered, &bar_,
                     [this, name] { window_.saved_session(name); });
  }
  session_.addMenu(&saved_);
  session_.addSeparator();
  reconnect_ = session_.addAction(QStringLiteral("&Reconnect"));
  // Stays disabled until set_connected(false) reports that there is no connection.
  reconnect_->setEnabled(false);
  QObject::connect(reconnect_, &QAction::triggered, &bar_, [this] { window_.reconnect(); });
  QObject::connect(session_.addAction(QStringLiteral("Chan&ge Settings...")), &QAction::triggered, &bar_,
                   [this] { window_.change_settings(); });
  QObject::connect(session_.addAction(QStringLiteral("Save Settings &As...")), &QAction::triggered, &bar_,
                   [this] { window_.ask_save_settings_as(); });
  session_.addSeparator();
  QObject::connect(session_.addAction(QStringLiteral("&Close")), &QAction::triggered, &bar_,
                   [this] { window_.close(); });
  bar_.addMenu(&session_);
}

void WindowMenus::build_edit_menu() {
  edit_.setTitle(QStringLiteral("&Edit"));
  QObject::connect(edit_.addAction(QStringLiteral("&Copy")), &QAction::triggered, &bar_,
                   [this] { window_.copy_selection(); });
  QObject::connect(edit_.addAction(QStringLiteral("Copy &All")), &QAction::triggered, &bar_,
                   [this] { window_.copy_all(); });
  QObject::connect(edit_.addAction(QStringLiteral("&Paste")), &QAction::triggered, &bar_,
                   [this] { window_.paste(); });
  edit_.addSeparator();
  QAction* find = edit_.addAction(QStringLiteral("&Find..."));
  find->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
  find->setShortcutContext(Qt::WidgetShortcut);  // the window reads its keys itself
  QObject::connect(find, &QAction::triggered, &bar_, [this] { window_.open_find_bar(); });
  bar_.addMenu(&edit_);
}

// Unlike the commands in the lambdas, vitals_bar_toggle() is called during construction, so the
// window must have that action ready before it makes its menus.
void WindowMenus::build_view_menu() {
  view_.setTitle(QStringLiteral("&View"));
  QObject::connect(view_.addAction(QStringLiteral("C&lear Scrollback")), &QAction::triggered, &bar_,
                   [this] { window_.clear_scrollback(); });
  view_.addSeparator();
  menu_bar_ = view_.addAction(QStringLiteral("&Menu Bar"));
  menu_bar_->setCheckable(true);
  // Checked before the handler is connected, so building the menu does not call
  // window_.show_menu_bar.
  menu_bar_->setChecked(true);
  QObject::connect(menu_bar_, &QAction::toggled, &bar_, [this](bool on) { window_.show_menu_bar(on); });
  // Shown while the server sends GMCP vitals; the player may hide it.
  view_.addAction(&window_.vitals_bar_toggle());
  full_screen_ = view_.addAction(QStringLiteral("&Full Screen"));
  full_screen_->setCheckable(true);
  // Listens to toggled, not triggered, so set_full_screen, which only sets the check mark, reaches
  // the window too. Setting the state it already has emits nothing.
  QObject::connect(full_screen_, &QAction::toggled, &bar_, [this](bool on) { window_.set_full_screen(on); });
  bar_.addMenu(&view_);
}

void WindowMenus::build_help_menu() {
  help_.setTitle(QStringLiteral("&Help"));
  QObject::connect(help_.addAction(QStringLiteral("&Commands")), &QAction::triggered, &bar_,
                   [this] { window_.show_commands(); });
  QObject::connect(help_.addAction(QStringLiteral("&About Zelbar")), &QAction::triggered, &bar_,
                   [this] { window_.about(); });
  bar_.addMenu(&help_);
}

void WindowMenus::set_bar_shown(bool shown) {
  // Without the blocker, setChecked would emit toggled and call window_.show_menu_bar from in
  // here.
  QSignalBlocker block(menu_bar_);
  menu_bar_->setChecked(shown);
  bar_.setVisible(shown);
}

// The menus have no parent, so searching the bar's children does not reach their items and each
// menu is searched in turn. The rest of the text must match exactly, as in "Find...". The first
// match wins: a saved session called "Copy" is found before the Edit item.
QAction* WindowMenus::find(const QString& text) const {
  for (QAction* action : bar_.findChildren<QAction*>()) {
    if (action->text().remove(QLatin1Char('&')) == text) return action;
  }
  for (const QMenu* menu : {&session_, &saved_, &edit_, &view_, &help_}) {
    for (QAction* action : menu->actions()) {
      if (action->text().remove(QLatin1Char('&')) == text) return action;
    }
  }
  return nullptr;
}

}  // namespace zelbar
