// The find bar over the window's top right corner: the text to look for,
// whether case matters, whether it is a regular expression, and what was
// found. Enter asks for the next match, Shift+Enter for the previous one,
// Escape closes the bar. The window does the searching.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "frontend/find_matches.h"

namespace zelbar {

class FindBar : public QWidget {
 public:
  struct Handlers {
    std::function<void(bool older)> step;  // Enter (older) and Shift+Enter
    std::function<void()> changed;         // the text or an option changed
    std::function<void()> closed;
  };
  FindBar(QWidget* parent, Handlers handlers);

  // Shown with the focus in the text.
  void open();
  void close_bar();
  FindQuery query() const;
  // "3 of 12", "not found", or a regular expression's error.
  void show_status(const QString& text) { status_.setText(text); }
  QLineEdit& text_field() { return text_; }
  QCheckBox& case_box() { return match_case_; }
  QCheckBox& regex_box() { return regex_; }
  const QLabel& status() const { return status_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Handlers handlers_;
  QLabel label_;
  QLineEdit text_;
  QCheckBox match_case_, regex_;
  QLabel status_;
  QToolButton close_;
};

}  // namespace zelbar
