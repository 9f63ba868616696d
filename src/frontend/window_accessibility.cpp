/*
 * Presents the window to assistive tools as a tree in which the game text and the input line,
 * which are no widgets, come before the real child widgets. Both virtual children are registered
 * with Qt under ids and read the session whenever they are asked. In the other direction, arriving
 * lines are queued and announced later by announce_lines(), when their place on the screen can be
 * worked out, while input_changed() compares the input line with its last known state and reports
 * the difference.
 */
#include "frontend/window_accessibility.h"

#include <QAccessibleWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "charset/windows1252.h"
#include "frontend/display_text.h"
#include "frontend/main_window.h"
#include "frontend/terminal_text.h"
#include "input/user_input.h"

namespace zelbar {

namespace {

QString screen_text(std::string_view bytes) { return display_text_of(bytes); }

// The parts both children share: no object of their own, the window's
// window, no relations.
class VirtualChild : public QAccessibleInterface {
 public:
  explicit VirtualChild(MainWindow& window) : window_(window) {}
  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return window_.windowHandle(); }
  // Asks Qt for the window's interface on each call, so that no pointer is held that Qt might have
  // deleted meanwhile.
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(&window_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

 protected:
  // Accessibility rectangles are in screen coordinates, hence mapToGlobal(). window_row counts
  // from the top of the visible text and may be negative for a row scrolled out above it.
  QRect cell_rect(int column, int window_row, int columns) const {
    TerminalPainter& painter = window_.painter();
    QPoint origin = window_.mapToGlobal(QPoint(0, window_.text_top()));
    return {origin.x() + column * painter.cell_width(), origin.y() + window_row * painter.cell_height(),
            columns * painter.cell_width(), painter.cell_height()};
  }
  MainWindow& window_;
};

// Scrollback and screen as one text, a line per row without its trailing
// blanks; read again only after the screen changed.
class TerminalText : public VirtualChild, public QAccessibleTextInterface {
 public:
  using VirtualChild::VirtualChild;

  // The caller gets a bare void* and treats it as the interface it asked for. The cast to that
  // base comes first because a second base class lies at another address than the object's start.
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
  }
  QAccessible::Role role() const override { return QAccessible::Terminal; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    state.multiLine = true;
    return state;
  }
  QString text(QAccessible::Text type) const override {
    if (type == QAccessible::Name) return QStringLiteral("Game text");
    if (type == QAccessible::Value) return contents();
    return {};
  }
  QRect rect() const override {
    const Terminal& terminal = window_.session().terminal();
    QRect first = cell_rect(0, 0, terminal.cols());
    return {first.topLeft(), QSize(first.width(), first.height() * terminal.rows())};
  }

  // --- QAccessibleTextInterface ---
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  // The cursor's row counts from the top of the screen, so screen_top() turns it into a row of the
  // row store. A cursor standing beyond the row's last character is reported at the row's end, as
  // trailing blanks are not in the text.
  int cursorPosition() const override {
    const Terminal& terminal = window_.session().terminal();
    return offset_of(terminal.screen_top() + terminal.cursor_y(), terminal.cursor_x());
  }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override { return contents().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(contents().size()); }
  // Finds the first row that starts after the offset and steps back one. With rows starting at 0,
  // 6 and 9, offset 7 lies in the row at index 1, column 1. An offset before the first start has
  // no row and gives an empty rectangle.
  QRect characterRect(int offset) const override {
    refresh();
    auto it = std::upper_bound(row_starts_.begin(), row_starts_.end(), offset);
    int index = static_cast<int>(it - row_starts_.begin()) - 1;
    if (index < 0) return {};
    const Terminal& terminal = window_.session().terminal();
    int row = terminal.oldest_line() + index;
    return cell_rect(offset - row_starts_[static_cast<std::size_t>(index)], row - terminal.view_top(), 1);
  }
  // The inverse of cell_rect(): from screen pixels to a cell of the view, then to a row of the row
  // store. A point right of a row's text gives the row's end.
  int offsetAtPoint(const QPoint& point) const override {
    TerminalPainter& painter = window_.painter();
    QPoint local = window_.mapFromGlobal(point) - QPoint(0, window_.text_top());
    const Terminal& terminal = window_.session().terminal();
    return offset_of(terminal.view_top() + local.y() / painter.cell_height(), local.x() / painter.cell_width());
  }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

 public:
  const QString& contents() const {
    refresh();
    return text_;
  }
  // The text and the row starts are rebuilt together and belong to one screen version, so offsets
  // taken at different versions must not be mixed. The members are mutable because the const
  // queries of the interface trigger the rebuild.
  void refresh() const {
    int version = window_.accessibility().screen_version();
    if (version == version_) return;
    version_ = version;
    const Terminal& terminal = window_.session().terminal();
    text_.clear();
    row_starts_.clear();
    for (int row = terminal.oldest_line(); row < terminal.screen_top() + terminal.rows(); ++row) {
      row_starts_.push_back(static_cast<int>(text_.size()));
      for (char32_t code : row_characters(terminal, row)) {
        // The 8-bit bytes show through the display character set.
        if (code < 0x100)
          text_ += QChar(windows1252_to_unicode(static_cast<unsigned char>(code)));
        else
          text_ += QString::fromUcs4(&code, 1);
      }
      text_ += QLatin1Char('\n');
    }
  }
  // The offset of a cell of a row of the row store (its row's end at most).
  int offset_of(int row, int column) const {
    refresh();
    // Row numbers begin at oldest_line(), indexes into row_starts_ at 0. A row outside the text
    // gives offset 0.
    int index = row - window_.session().terminal().oldest_line();
    if (index < 0 || index >= static_cast<int>(row_starts_.size())) return 0;
    std::size_t i = static_cast<std::size_t>(index);
    // The distance to the next row's start, or to the end of the text for the last row, less the
    // newline. If "north" starts at 0 and the next row at 6, the length is 5, and column 20 is
    // clamped to 5.
    int length = (i + 1 < row_starts_.size() ? row_starts_[i + 1] : static_cast<int>(text_.size())) - row_starts_[i] - 1;
    return row_starts_[i] + std::clamp(column, 0, std::max(length, 0));
  }

  mutable int version_ = -1;
  mutable QString text_;
  // Entry i is where row oldest_line() + i begins in text_. The entries ascend, which the binary
  // search in characterRect() depends on.
  mutable std::vector<int> row_starts_;
};

// What the player types before Enter sends it.
class InputLineText : public VirtualChild, public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
 public:
  using VirtualChild::VirtualChild;

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return nullptr;
  }
  QAccessible::Role role() const override { return QAccessible::EditableText; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.editable = true;
    state.focusable = true;
    // The input line is no widget and cannot hold the focus itself; the window's keyboard focus
    // stands for it, as in WindowAccessible::focusChild().
    state.focused = window_.hasFocus();
    return state;
  }
  QString text(QAccessible::Text type) const override {
    if (type == QAccessible::Name) return QStringLiteral("Input line");
    if (type == QAccessible::Value) return line_text();
    return {};
  }
  QRect rect() const override {
    const Terminal& terminal = window_.session().terminal();
    // The input line is taken to occupy the bottom row of the terminal.
    return cell_rect(0, terminal.rows() - 1, terminal.cols());
  }

  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return window_.session().client().input().line().cursor(); }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override { return line_text().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(line_text().size()); }
  QRect characterRect(int) const override { return rect(); }
  int offsetAtPoint(const QPoint&) const override { return cursorPosition(); }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

  // Text from an assistive tool is typed, as the keyboard would type it.
  void insertText(int, const QString& text) override { window_.type_text(text); }
  void deleteText(int, int) override {}
  void replaceText(int, int, const QString& text) override { window_.type_text(text); }

 private:
  QString line_text() const {
    const std::string& text = window_.session().client().input().line().text();
    return screen_text(text);
  }
};

// The top-level window with the two children in front of its widgets.
class WindowAccessible : public QAccessibleWidget {
 public:
  explicit WindowAccessible(MainWindow* window) : QAccessibleWidget(window, QAccessible::Window), window_(*window) {}

  // The count, child() and indexOfChild() must agree on the shift by two: index 2 is the first
  // real widget, number 0 to the base class.
  int childCount() const override { return QAccessibleWidget::childCount() + 2; }
  QAccessibleInterface* child(int index) const override {
    if (index == 0) return window_.accessibility().terminal();
    if (index == 1) return window_.accessibility().input_line();
    return QAccessibleWidget::child(index - 2);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == window_.accessibility().terminal()) return 0;
    if (child == window_.accessibility().input_line()) return 1;
    int index = QAccessibleWidget::indexOfChild(child);
    // A result of -1 must stay as it is: shifted by two it would become 1, the index of the input
    // line.
    return index < 0 ? index : index + 2;
  }
  QAccessibleInterface* focusChild() const override {
    if (window_.hasFocus()) return window_.accessibility().input_line();
    return QAccessibleWidget::focusChild();
  }

 private:
  MainWindow& window_;
};

}  // namespace

QAccessibleInterface* window_accessible_factory(const QString&, QObject* object) {
  // For other objects the null result leaves Qt to find an interface elsewhere.
  if (auto* window = dynamic_cast<MainWindow*>(object)) return new WindowAccessible(window);
  return nullptr;
}

// Having no QObject, the two children cannot be looked up through one. Registration hands them to
// Qt's cache, which owns them from then on, and the ids are what this class keeps. Both hold a
// reference to the window, so the destructor removes them by id.
WindowAccessibility::WindowAccessibility(MainWindow& window) : window_(window) {
  terminal_id_ = QAccessible::registerAccessibleInterface(new TerminalText(window));
  input_id_ = QAccessible::registerAccessibleInterface(new InputLineText(window));
}

WindowAccessibility::~WindowAccessibility() {
  QAccessible::deleteAccessibleInterface(input_id_);
  QAccessible::deleteAccessibleInterface(terminal_id_);
}

QAccessibleInterface* WindowAccessibility::terminal() const {
  return QAccessible::accessibleInterface(terminal_id_);
}

QAccessibleInterface* WindowAccessibility::input_line() const { return QAccessible::accessibleInterface(input_id_); }

// The line only waits here, since its offset depends on where the screen puts it. The newline
// matches the one that ends each row in TerminalText.
void WindowAccessibility::line_arrived(const std::string& line) {
  if (listening() && !line.empty()) pending_.push_back(screen_text(line) + QLatin1Char('\n'));
}

void WindowAccessibility::screen_bytes(std::string_view bytes) {
  if (listening()) announcer_.feed(bytes);
}

// Once the screen shows them, each line is announced at the rows above the
// cursor it took (a prompt on the cursor's own row); the text is read once
// for all of them.
void WindowAccessibility::announce_lines(bool with_prompt) {
  // Taken before the flush, so that a larger count afterwards shows that the flush added a prompt.
  std::size_t complete = pending_.size();
  if (with_prompt) announcer_.flush_partial();
  if (pending_.empty()) return;
  screen_changed();
  // The cast holds because the constructor registers a TerminalText under this id.
  auto* text = static_cast<TerminalText*>(terminal());
  const Terminal& screen = window_.session().terminal();
  // Starts one row below the last pending line, as the loop subtracts a line's height before
  // storing its row. With the cursor on row 10 of 80 columns and no prompt, lines of 100 and 20
  // characters take two rows and one: the second is placed at row 9, the first at row 7.
  int row = screen.screen_top() + screen.cursor_y() + (pending_.size() > complete ? 1 : 0);
  std::vector<int> rows(pending_.size());
  for (std::size_t i = pending_.size(); i-- > 0;) {
    // Leaves out the newline that line_arrived() appended.
    int length = static_cast<int>(pending_[i].size()) - 1;
    row -= std::max(1, (length + screen.cols() - 1) / std::max(screen.cols(), 1));
    rows[i] = row;
  }
  // Placing the lines goes from the newest back, but the events go out oldest first, in reading
  // order.
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    QAccessibleTextInsertEvent event(text, text->offset_of(rows[i], 0), pending_[i]);
    send(event);
  }
  pending_.clear();
}

void WindowAccessibility::input_changed() {
  const InputLine& line = window_.session().client().input().line();
  if (line.text() == last_input_ && line.cursor() == last_cursor_) return;
  // The remembered state is updated even when nobody listens, so that the first event sent later
  // compares with the line as it was just before.
  std::string old = std::exchange(last_input_, line.text());
  last_cursor_ = line.cursor();
  if (!listening()) return;
  QAccessibleInterface* input = input_line();
  // The text change goes out before the cursor, whose new position refers to the new text. A mere
  // cursor movement sends the second event alone.
  if (old != last_input_) {
    QAccessibleTextUpdateEvent update(input, 0, screen_text(old), screen_text(last_input_));
    send(update);
  }
  QAccessibleTextCursorEvent cursor(input, last_cursor_);
  send(cursor);
}

}  // namespace zelbar
