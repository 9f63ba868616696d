// The window as a screen reader sees it: besides its widgets (menu bar,
// scroll bar, find bar) two children without widgets of their own, the
// terminal's text (the scrollback and the screen, with the caret; a
// text-inserted event for every new line) and the input line, an editable
// text with its caret that holds the focus while the window has it.
#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>
#include <string_view>
#include <functional>
#include <string>
#include <vector>

#include "frontend/line_announcer.h"

namespace zelbar {

class MainWindow;

// Makes the window's accessible interface; install it with
// QAccessible::installFactory before the first window is shown.
QAccessibleInterface* window_accessible_factory(const QString& key, QObject* object);

class WindowAccessibility {
 public:
  explicit WindowAccessibility(MainWindow& window);
  ~WindowAccessibility();
  WindowAccessibility(const WindowAccessibility&) = delete;
  WindowAccessibility& operator=(const WindowAccessibility&) = delete;

  QAccessibleInterface* terminal() const;
  QAccessibleInterface* input_line() const;

  // The terminal's text is read anew when next asked for.
  void screen_changed() { ++screen_version_; }
  // Bytes on their way to the screen; their complete lines are announced
  // by announce_lines once the screen shows them, with the unfinished last
  // one (a prompt) when `with_prompt`.
  void screen_bytes(std::string_view bytes);
  void announce_lines(bool with_prompt);
  // After a key: the input line's text or caret may have moved.
  void input_changed();
  int screen_version() const { return screen_version_; }
  // Events go to the assistive tools while one listens; a sink set here
  // (a test's recorder) gets every event instead.
  void set_event_sink(std::function<void(QAccessibleEvent*)> sink) { sink_ = std::move(sink); }

 private:
  void line_arrived(const std::string& line);
  bool listening() const { return sink_ || QAccessible::isActive(); }
  void send(QAccessibleEvent& event) {
    if (sink_) sink_(&event);
    else QAccessible::updateAccessibility(&event);
  }

  MainWindow& window_;
  LineAnnouncer announcer_{[this](const std::string& line) { line_arrived(line); }};
  QAccessible::Id terminal_id_ = 0, input_id_ = 0;
  int screen_version_ = 0;
  std::function<void(QAccessibleEvent*)> sink_;
  std::vector<QString> pending_;
  std::string last_input_;
  int last_cursor_ = 0;
};

}  // namespace zelbar
