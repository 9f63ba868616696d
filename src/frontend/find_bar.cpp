/*
 * Gathers the search text and two options and reports what the user does through three callbacks.
 * Edits and toggles call changed, Enter calls step, and Escape and the close button both end in
 * close_bar. The owner reads the input with query and writes the outcome back with show_status.
 */
#include "frontend/find_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>

namespace zelbar {

// All three handlers must be set: they are called unchecked, and an empty std::function throws.
FindBar::FindBar(QWidget* parent, Handlers handlers)
    : QWidget(parent),
      handlers_(std::move(handlers)),
      label_(QStringLiteral("F&ind:")),
      match_case_(QStringLiteral("Match &case")),
      regex_(QStringLiteral("Regular e&xpression")) {
  setAutoFillBackground(true);
  setAccessibleName(QStringLiteral("Find bar"));
  label_.setBuddy(&text_);
  text_.setAccessibleName(QStringLiteral("Find"));
  match_case_.setAccessibleName(QStringLiteral("Match case"));
  regex_.setAccessibleName(QStringLiteral("Regular expression"));
  status_.setAccessibleName(QStringLiteral("Find result"));
  close_.setText(QStringLiteral("x"));
  close_.setAccessibleName(QStringLiteral("Close find bar"));
  // Clicking the button leaves the focus where it was.
  close_.setFocusPolicy(Qt::NoFocus);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  // The layout makes the bar the parent of its own members; they are destroyed before the QWidget
  // base, so Qt does not delete them a second time.
  for (QWidget* widget : std::initializer_list<QWidget*>{&label_, &text_, &match_case_, &regex_, &status_, &close_})
    layout->addWidget(widget);
  text_.installEventFilter(this);
  connect(&text_, &QLineEdit::textChanged, this, [this] { handlers_.changed(); });
  connect(&match_case_, &QCheckBox::toggled, this, [this] { handlers_.changed(); });
  connect(&regex_, &QCheckBox::toggled, this, [this] { handlers_.changed(); });
  connect(&close_, &QToolButton::clicked, this, &FindBar::close_bar);
  hide();
}

void FindBar::open() {
  adjustSize();
  show();
  raise();
  text_.setFocus();
  // Typing at once replaces the previous search.
  text_.selectAll();
}

void FindBar::close_bar() {
  hide();
  handlers_.closed();
}

FindQuery FindBar::query() const {
  // The query becomes Latin-1 bytes; characters outside that set cannot survive.
  return {text_.text().toLatin1().toStdString(), match_case_.isChecked(), regex_.isChecked()};
}

// The keys the text field must not keep: they would reach the terminal.
bool FindBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &text_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Escape) {
    close_bar();
    return true;
  }
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    handlers_.step((key->modifiers() & Qt::ShiftModifier) == 0);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zelbar
