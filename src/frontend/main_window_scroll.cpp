// Scrolling the window: the wheel, the page keys, and the split that keeps
// the live screen in sight below a scrolled-back view.
#include <QApplication>
#include <QPainter>
#include <QKeyEvent>
#include <QWheelEvent>

#include "frontend/main_window.h"
#include "input/user_input.h"

namespace zelbar {

namespace {

// The seam between the two parts: the "Default Bold Background" entry.
constexpr int kSplitSeamColour = 19;

}  // namespace

SplitLayout MainWindow::split() const {
  const Terminal& terminal = session_->terminal();
  return split_layout(terminal.rows(), terminal.view_top() < terminal.screen_top(), terminal.cursor_y());
}

void MainWindow::scroll_view_by(int rows) {
  if (rows != 0) session_->terminal().terminal_scroll_view(0, rows);
}

void MainWindow::wheelEvent(QWheelEvent* event) {
  QPoint angle = event->angleDelta();
  // Some systems turn Shift+wheel into a sideways turn.
  int delta = angle.y() != 0 ? angle.y() : angle.x();
  int notches = wheel_.add(delta);
  bool pages = (event->modifiers() & Qt::ShiftModifier) != 0;
  scroll_view_by(wheel_scroll_rows(notches, pages, QApplication::wheelScrollLines(),
                                   session_->terminal().rows()));
  event->accept();
}

// Page Up/Down page through the scrollback, unless a binding made with
// #bind takes the key's sequence or a #bind waits for a key.
bool MainWindow::page_key_scrolls(const QKeyEvent& event, const std::string& sequence) {
  bool page = event.key() == Qt::Key_PageUp || event.key() == Qt::Key_PageDown;
  if (!page || event.type() != QEvent::KeyPress || sequence.empty()) return false;
  if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  KeyBindings& bindings = session_->client().input().bindings();
  if (bindings.capture() != KeyCapture::None || bindings.first_extending(sequence) != nullptr) return false;
  int step = page_step(session_->terminal().rows());
  scroll_view_by(event.key() == Qt::Key_PageUp ? -step : step);
  return true;
}

// Shift+End, or End on an empty input line, returns to the live screen.
bool MainWindow::end_key_closes_split(const QKeyEvent& event) {
  if (event.type() != QEvent::KeyPress || event.key() != Qt::Key_End) return false;
  Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  bool line_empty = session_->client().input().line().length() == 0;
  bool closes = modifiers == Qt::ShiftModifier || (modifiers == Qt::NoModifier && line_empty);
  Terminal& terminal = session_->terminal();
  if (!closes || terminal.view_top() == terminal.screen_top()) return false;
  terminal.terminal_scroll_view(-1, 0);
  return true;
}

// The live rows follow every refresh of the terminal; opening or closing
// the split repaints the whole window.
void MainWindow::refresh_live_pane() {
  SplitLayout layout = split();
  if (!(layout == shown_split_)) {
    if (layout.open != shown_split_.open || layout.live_rows != shown_split_.live_rows) live_pane_.invalidate();
    shown_split_ = layout;
    update();
  }
  if (!layout.open) return;
  live_pane_.refresh(session_->terminal(), layout, painter_);
  int top = layout.reading_rows * painter_.cell_height() + text_top();
  update(QRect(0, top, live_pane_.image().width(), live_pane_.image().height()));
}

// The pointer selects in the part of the split its press picked: the
// reading rows are the terminal's view, the live rows its live screen.
// A paste works anywhere.
void MainWindow::pointer_event(PointerButton button, PointerAction action, CellPosition cell) {
  PartCell at = part_cell(shown_split_, pointer_part_, cell.column, cell.row);
  bool live = shown_split_.open && pointer_part_ == SplitPart::LIVE;
  session_->terminal().terminal_pointer_event(button, action, at.column, at.row,
                                              live ? PointerRows::SCREEN : PointerRows::VIEW);
}

// The live rows cover the scrolled view's lower part; a line marks the seam.
void MainWindow::paint_live_rows(QPainter& painter, const QRect& area) {
  const QImage& live = live_pane_.image();
  QRect place(QPoint(0, shown_split_.reading_rows * painter_.cell_height()), live.size());
  QRect shown = area.intersected(place);
  if (!shown.isEmpty()) painter.drawImage(shown.topLeft(), live, shown.translated(-place.topLeft()));
  painter.setPen(painter_.colour(kSplitSeamColour));
  painter.drawLine(place.left(), place.top(), place.right(), place.top());
}

}  // namespace zelbar
