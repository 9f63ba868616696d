// Searching the scrollback from the find bar: the match in sight, marked.
#include <QPainter>

#include "frontend/main_window.h"

namespace zelbar {

namespace {

// Translucent, so the text under the mark stays readable.
const QColor kMatchMark(255, 255, 0, 110);

}  // namespace

void MainWindow::make_find_bar() {
  find_bar_ = std::make_unique<FindBar>(
      this, FindBar::Handlers{[this](bool older) { find_step(older); },
                              [this] {
                                current_match_.reset();
                                find_step(true);
                              },
                              [this] {
                                current_match_.reset();
                                update();
                                setFocus();
                              }});
}

void MainWindow::open_find_bar() {
  find_bar_->open();
  place_find_bar();
}

void MainWindow::place_find_bar() {
  if (!find_bar_ || find_bar_->isHidden()) return;
  find_bar_->adjustSize();
  int x = std::max(0, width() - scrollbar_width() - find_bar_->width());
  find_bar_->move(x, text_top());
}

// From the current match, or from the live screen's end: "older" goes back
// through the scrollback.
void MainWindow::find_step(bool older) {
  FindResult found = find_matches(session_->terminal(), find_bar_->query());
  if (!found.error.empty()) {
    current_match_.reset();
    find_bar_->show_status(QString::fromLatin1(found.error.c_str()));
    update();
    return;
  }
  current_match_ = step_match(found.matches, current_match_, older);
  if (!current_match_) {
    find_bar_->show_status(find_bar_->query().text.empty() ? QString() : QStringLiteral("not found"));
    update();
    return;
  }
  auto at = std::find(found.matches.begin(), found.matches.end(), *current_match_);
  find_bar_->show_status(QStringLiteral("%1 of %2").arg(at - found.matches.begin() + 1).arg(found.matches.size()));
  reveal_match(*current_match_);
  update();
}

// The window row that shows a row of the row store, if one does.
std::optional<int> MainWindow::window_row_of(int row) const {
  const Terminal& terminal = session_->terminal();
  SplitLayout layout = split();
  int reading = layout.open ? layout.reading_rows : terminal.rows();
  if (row >= terminal.view_top() && row < terminal.view_top() + reading) return row - terminal.view_top();
  int live_top = terminal.screen_top() + layout.live_first;
  if (layout.open && row >= live_top && row < live_top + layout.live_rows) {
    return layout.reading_rows + row - live_top;
  }
  return std::nullopt;
}

void MainWindow::reveal_match(const TextMatch& match) {
  if (window_row_of(match.row)) return;
  Terminal& terminal = session_->terminal();
  if (match.row >= terminal.screen_top()) {
    terminal.terminal_scroll_view(-1, 0);
    return;
  }
  // A third of the reading rows above it, for context.
  SplitLayout layout = split_layout(terminal.rows(), true, terminal.cursor_y());
  int reading = layout.open ? layout.reading_rows : terminal.rows();
  terminal.terminal_scroll_view(1, match.row - reading / 3 - terminal.oldest_line());
}

void MainWindow::paint_find_mark(QPainter& painter) {
  if (!current_match_ || !find_bar_ || find_bar_->isHidden()) return;
  std::optional<int> row = window_row_of(current_match_->row);
  if (!row) return;
  int w = painter_.cell_width(), h = painter_.cell_height();
  painter.fillRect(QRect(current_match_->column * w, *row * h, current_match_->length * w, h), kMatchMark);
}

}  // namespace zelbar
