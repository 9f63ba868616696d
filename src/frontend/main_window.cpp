#include "frontend/main_window.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>
#include <QWindow>
#include <cmath>

#include "frontend/colour_table.h"
#include "frontend/display_text.h"
#include "frontend/pointer_state.h"
#include "input/user_input.h"
#include "frontend/qt_platform.h"
#include "settings/session_list.h"
#include "terminal/char_translation.h"

namespace zelbar {

namespace {

// The result points at the tables and does not copy them, so both must live as long as whatever
// uses it.
KeyTranslations key_translations(const SessionConfig& config) {
  return {&outgoing_translation(config), &kCyrillicKeys};
}

}  // namespace

MainWindow::MainWindow(QtPlatform& platform, SessionStore& store, SessionSettings& settings,
                       SessionConfig config)
    : platform_(platform),
      store_(store),
      settings_(settings),
      session_(std::make_unique<WindowSession>(platform, std::move(config), *this)),
      painter_(session_->config()),
      translator_(session_->config(), *this, key_translations(session_->config())),
      scrollbar_(Qt::Vertical, this),
      clicks_(QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
  session_->client().edit_sessions().set_default_launcher(&editor_);
  setWindowTitle(QStringLiteral("ZELBAR"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_InputMethodEnabled);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::IBeamCursor);
  setMouseTracking(false);
  scrollbar_.setFocusPolicy(Qt::NoFocus);
  scrollbar_.setCursor(Qt::ArrowCursor);
  // An opaque bar: moving its slider then repaints the bar alone, not the
  // window's terminal area beneath it as a paint event of its own.
  scrollbar_.setAutoFillBackground(true);
  connect(&scrollbar_, &QScrollBar::actionTriggered, this, &MainWindow::scroll_action);
  connect(&timer_, &QTimer::timeout, this, &MainWindow::timer_tick);
  frame_timer_.setSingleShot(true);
  frame_timer_.setTimerType(Qt::PreciseTimer);
  connect(&frame_timer_, &QTimer::timeout, this, &MainWindow::refresh_paced);
  frame_clock_.start();
  size_move_timer_.setSingleShot(true);
  size_move_timer_.setInterval(400);
  connect(&size_move_timer_, &QTimer::timeout, this, &MainWindow::end_size_move);
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
    if (!clipboard_owned_) session_->terminal().terminal_clear_selection();
  });
  session_->client().gmcp().set_on_change([this] { gmcp_changed(); });
  vitals_bar_.set_on_height_change([this] {
    resize_to_grid(session_->terminal().cols(), session_->terminal().rows());
  });
  build_system_menu();
  session_name_ = settings_.current_session_name();
  menus_ = std::make_unique<WindowMenus>(*this, this, build_session_list(store_));
  menus_->set_bar_shown(session_->config().MenuBar != 0);
  make_find_bar();
  accessibility_ = std::make_unique<WindowAccessibility>(*this);
  session_->set_screen_listener([this](std::string_view bytes) { accessibility_->screen_bytes(bytes); });
  platform_.attach_window(this);
}

// The listener captures this window and calls accessibility_, which is declared after session_ and
// so destroyed before it. Unhooking first keeps a late screen byte from reaching a destroyed
// object.
MainWindow::~MainWindow() {
  session_->set_screen_listener(nullptr);
  platform_.attach_window(nullptr);
}

int MainWindow::scrollbar_width() const {
  return session_->config().ScrollBar ? scrollbar_.sizeHint().width() : 0;
}

// isHidden() rather than isVisible(): a child of a window not yet shown is not visible, yet its
// height must already count when the first size is worked out. The size hint is used because the
// bar gets its geometry only in resizeEvent.
int MainWindow::text_top() const {
  return menus_ && !menus_->bar().isHidden() ? menus_->bar().sizeHint().height() : 0;
}

CellMetrics MainWindow::metrics() const {
  CellMetrics m;
  m.cell_width = painter_.cell_width();
  m.cell_height = painter_.cell_height();
  // "Frame" here means everything around the cells, not just the window manager's border. With
  // borders 2 pixels wide in all and a 15 pixel scroll bar, frame_width is 17.
  m.frame_width = frameGeometry().width() - width() + scrollbar_width();
  m.frame_height = frameGeometry().height() - height() + chrome_height();
  return m;
}

void MainWindow::create_terminal() {
  session_->create_terminal();
  // Fonts come first: the size hints and resize_to_grid below both multiply by the cell size they
  // give.
  painter_.make_fonts(0);
  apply_window_style();
  const SessionConfig& config = session_->config();
  resize_to_grid(config.TermWidth, config.TermHeight);
  painter_.resize_image(config.TermWidth, config.TermHeight);
  // Total and page are equal, so the range is 0 to 0 and there is nothing to scroll yet.
  set_scrollbar(config.TermHeight, 0, config.TermHeight);
}

// The fonts, the colours, the window's style and the terminal's size follow
// the settings; the size the window ends up with is reported to the server.
void MainWindow::apply_new_settings() {
  const SessionConfig& config = session_->config();
  // Makes the next client_resized resize the terminal even if the grid is the same, as when only
  // the scrollback length changed. That call clears the flag.
  settings_just_changed_ = true;
  painter_.make_fonts(0);
  // For Telnet the echo negotiation chooses the discipline; raw follows the setting.
  if (config.Protocol == kProtocolRaw) session_->client().input().select_configured_discipline();
  painter_.colours().set_defaults(palette_from_settings(config));
  // The pane redraws only cells that differ from those it last showed. New fonts or colours leave
  // the cells equal, so its record has to be dropped.
  live_pane_.invalidate();
  apply_window_style();
  session_->terminal().terminal_resize(config.TermHeight, config.TermWidth, config.ScrollbackLines);
  session_->terminal().terminal_invalidate_all();
  update();
  resize_to_grid(config.TermWidth, config.TermHeight);
  show_title();
}

void MainWindow::apply_window_style() {
  const SessionConfig& config = session_->config();
  Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
  if (!config.LockSize) flags |= Qt::WindowMaximizeButtonHint;
  if (config.AlwaysOnTop) flags |= Qt::WindowStaysOnTopHint;
  bool visible = isVisible();
  // Qt hides a window whose flags are set, so they are set only when they differ, and a window
  // that was visible is shown again at the end.
  if (windowFlags() != flags) setWindowFlags(flags);
  scrollbar_.setVisible(config.ScrollBar != 0);
  place_size_hints();
  if (visible && !isVisible()) show();
}

// Whole cells beside the scroll bar and below the menu bar: the window
// manager snaps the frame to them. The widget passes them on to X11 only
// once its window exists, so they are set on that window too.
void MainWindow::place_size_hints() {
  QSize increment(painter_.cell_width(), painter_.cell_height());
  QSize base(scrollbar_width(), chrome_height());
  setSizeIncrement(increment);
  setBaseSize(base);
  QWindow* window = windowHandle();
  if (window && QGuiApplication::platformName() == QLatin1String("xcb")) {
    window->setSizeIncrement(increment);
    window->setBaseSize(base);
  }
}

void MainWindow::resize_to_grid(int columns, int rows) {
  // With 8 by 16 pixel cells, a 15 pixel scroll bar and 20 pixels of bars, 80 by 24 gives 655 by
  // 404. The screen's free area caps this, so the terminal may end up with fewer cells than were
  // asked for.
  QSize size(columns * painter_.cell_width() + scrollbar_width(), rows * painter_.cell_height() + chrome_height());
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    size = size.boundedTo(screen->availableGeometry().size());
  }
  // Lets resizeEvent tell this resize from a drag by the user. It must be set before resize(),
  // which can deliver the event at once.
  own_resize_ = size;
  if (session_->config().LockSize) setFixedSize(size);
  else setMinimumSize(painter_.cell_width() + scrollbar_width(), painter_.cell_height() + chrome_height());
  resize(size);
  // Qt sends no resize event when the size is unchanged and holds it back while the window is
  // hidden, so the grid is taken over here as well. If the event came too, this second run finds
  // the same grid and reports nothing more.
  if (size == this->size()) client_resized();
}

std::optional<std::string> MainWindow::open_connection() { return session_->open_connection(); }

void MainWindow::connection_opened(std::string_view canonical_host) {
  const SessionConfig& config = session_->config();
  host_name_ = canonical_host;
  std::string title = config.WinTitle.empty() ? title_base() : config.WinTitle;
  // Kept without a room name, so that gmcp_changed can put each new room before the same base.
  connection_title_ = title;
  set_title(title);
  set_icon_title(title);
  menus_->set_connected(true);
  last_ping_time_ = platform_.now_seconds();
  if (session_closed_) {
    // A reconnection: the engine runs already.
    session_closed_ = false;
    show_title();
    return;
  }
  // Opening and showing can finish in either order. If the window is not shown yet, show_and_start
  // queues the start itself.
  if (shown_) start_engine();
}

// A reconnection that fails leaves the window as it was, saying why; at
// start-up the reason is shown and the configuration dialog opens again
// when the front end gave a way to (else the run ends).
void MainWindow::connection_failed(std::string_view text) {
  if (session_->certificate_refusal()) {
    // Asked once the back-end's call has returned, since the answer reopens it.
    QTimer::singleShot(0, this, &MainWindow::ask_about_certificate);
    return;
  }
  // The flag is still up from the earlier close, which marks this as a failed reconnection and not
  // a failed start.
  if (session_closed_) {
    session_->engine().print_message("#connection failed: %.*s\r\n", static_cast<int>(text.size()), text.data());
    session_->flush_and_refresh();
    return;
  }
  platform_.message_box("Unable to open connection:\n" + std::string(text), "Tarno Error", MessageBoxIcon::Error,
                        MessageBoxButtons::Ok);
  // A true result means a new opening is under way and the window lives on. With no callback, or a
  // false result, the run ends with status 0.
  if (!retry_after_refusal_ || !retry_after_refusal_()) finish(0);
}

void MainWindow::show_and_start() {
  session_closed_ = false;
  clicks_.clear();
  show();
  place_size_hints();
  activateWindow();
  setFocus();
  has_focus_ = isActiveWindow();
  session_->terminal().set_has_focus(has_focus_);
  auto* dispatcher = QAbstractEventDispatcher::instance();
  connect(dispatcher, &QAbstractEventDispatcher::awake, this, &MainWindow::loop_awake);
  connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &MainWindow::loop_about_to_block);
  set_timer(kBusyTickMs, false);
  shown_ = true;
  // The zero timer fires from the event loop, after this method has returned.
  QTimer::singleShot(0, this, &MainWindow::start_engine);
}

// Reached from the timer show_and_start queues and from connection_opened. The guard lets one call
// through, and a call that arrives after the run has ended does nothing.
void MainWindow::start_engine() {
  // The engine announces itself to the server: it starts once the opening is done.
  if (engine_started_ || finished_ || session_->opening()) return;
  engine_started_ = true;
  session_->start_engine();
  idle();
}

// --- Window operations -------------------------------------------------------------------------

void MainWindow::end_draw(DrawContext* context) {
  QRect changed = painter_.end_draw(context);
  if (!changed.isEmpty()) update(changed.translated(0, text_top()));
  apply_scrollbar();
  accessibility_->screen_changed();
  refresh_live_pane();
}

// With the split open the caret is in the live rows.
void MainWindow::place_caret(int column, int row) {
  SplitLayout layout = split();
  const Terminal& terminal = session_->terminal();
  // The cursor's distance from the first live row is added to the rows above the split. With 16
  // reading rows, live rows from screen row 14 and the cursor on row 20, the caret is on window
  // row 22.
  if (layout.open) row = layout.reading_rows + terminal.cursor_y() - layout.live_first;
  caret_ = {column, row};
  if (has_focus_) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

// The terminal reports the scrollbar at every line that scrolls; the bar
// itself is set once per refresh, since each change repaints it.
void MainWindow::set_scrollbar(int total, int start, int page) {
  if (!session_->config().ScrollBar) return;
  pending_scrollbar_ = ScrollbarPosition{total, start, page};
}

void MainWindow::apply_scrollbar() {
  if (!pending_scrollbar_) return;
  const ScrollbarPosition at = *std::exchange(pending_scrollbar_, std::nullopt);
  QSignalBlocker block(scrollbar_);
  scrollbar_.setRange(0, std::max(0, at.total - at.page));
  scrollbar_.setPageStep(std::max(1, at.page));
  scrollbar_.setSingleStep(1);
  scrollbar_.setValue(at.start);
}

void MainWindow::scroll_action(int action) {
  // The first argument of terminal_scroll_view picks the origin: 0 moves from the present view, 1
  // counts from the top and -1 from the bottom. Half pages round toward zero both ways, so 25 rows
  // move 12 up or 12 down.
  Terminal& terminal = session_->terminal();
  int rows = terminal.rows();
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: terminal.terminal_scroll_view(0, -1); break;
    case QAbstractSlider::SliderSingleStepAdd: terminal.terminal_scroll_view(0, 1); break;
    case QAbstractSlider::SliderPageStepSub: terminal.terminal_scroll_view(0, -rows / 2); break;
    case QAbstractSlider::SliderPageStepAdd: terminal.terminal_scroll_view(0, rows / 2); break;
    // At this signal the slider's position has moved but value() still holds the old one.
    case QAbstractSlider::SliderMove: terminal.terminal_scroll_view(1, scrollbar_.sliderPosition()); break;
    case QAbstractSlider::SliderToMinimum: terminal.terminal_scroll_view(1, 0); break;
    case QAbstractSlider::SliderToMaximum: terminal.terminal_scroll_view(-1, 0); break;
    default: break;
  }
}

void MainWindow::scroll_half_page(bool up) {
  scroll_action(up ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd);
}

void MainWindow::request_size(int columns, int rows, bool font_change) {
  SizeRequestPlan plan = plan_size_request(columns, rows, font_change, isMaximized(),
                                           session_->terminal().cols(), metrics(),
                                           [] {
                                             QScreen* screen = QGuiApplication::primaryScreen();
                                             if (!screen) return DesktopArea{};
                                             QSize size = screen->availableGeometry().size();
                                             return DesktopArea{size.width(), size.height()};
                                           }());
  if (plan.ignored) return;
  // New fonts change the cell size, so this must come before resize_to_grid, and the size hints
  // and every drawn cell have to follow.
  if (plan.remake_fonts) {
    painter_.make_fonts(plan.font_width);
    apply_window_style();
    session_->terminal().terminal_invalidate_all();
  }
  resize_to_grid(plan.columns, plan.rows);
}

// GMCP vitals feed the bar; the room's name leads the title.
void MainWindow::gmcp_changed() {
  const GmcpSession& gmcp = session_->client().gmcp();
  vitals_bar_.set_vitals(gmcp.vitals());
  // No connection has opened yet, so there is no title to put a room before; connection_opened
  // sets the first one.
  if (connection_title_.empty()) return;
  set_title(gmcp.room_name().empty() ? connection_title_ : gmcp.room_name() + " - " + connection_title_);
}

void MainWindow::set_title(std::string_view text) {
  window_title_ = text;
  show_title();
}

void MainWindow::set_icon_title(std::string_view text) {
  icon_title_ = text;
  show_title();
}

// The stored session's name, else the host's.
std::string MainWindow::title_base() const {
  return (session_name_.empty() ? host_name_ : session_name_) + " - Zelbar";
}

// Minimised, the icon title shows unless WinNameAlways keeps the window
// title; a closed connection marks either inactive.
void MainWindow::show_title() {
  bool icon = isMinimized() && !session_->config().WinNameAlways;
  std::string title = icon ? icon_title_ : window_title_;
  if (session_closed_) title += " (inactive)";
  setWindowTitle(display_text_of(title));
}

void MainWindow::set_palette_entry(int index, int red, int green, int blue) {
  painter_.colours().set_palette_entry(
      index, {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue)});
  live_pane_.invalidate();
}

void MainWindow::beep(int) {
  if (beeps_.allow(platform_.tick_milliseconds())) QApplication::beep();
}

// The system's clipboard keeps LF line ends; the terminal's text has CR LF.
void MainWindow::write_clipboard(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Drops only a CR that stands right before LF: "a\r\nb" becomes "a\nb", and a lone CR is kept.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    plain += text[i];
  }
  // A UTF-8 session's cells are copied as UTF-8.
  const bool utf8 = session_uses_utf8(session_->config());
  QString qtext = utf8 ? QString::fromUtf8(plain.data(), static_cast<qsizetype>(plain.size())) : display_text_of(plain);
  // Raised around both setText calls, since each can emit dataChanged and the handler set in the
  // constructor would clear the selection.
  clipboard_owned_ = true;
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(qtext, QClipboard::Clipboard);
  if (clipboard->supportsSelection()) clipboard->setText(qtext, QClipboard::Selection);
  clipboard_owned_ = false;
}

std::optional<std::string> MainWindow::read_clipboard() {
  QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
  // A null string means the clipboard holds no text at all; empty text passes on as an empty
  // result.
  if (text.isNull()) return std::nullopt;
  // Pasted text goes out in the session's encoding.
  const QByteArray utf8 = text.toUtf8();
  std::string bytes = session_uses_utf8(session_->config()) ? std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()))
                                                            : bytes_of_display_text(text);
  std::string result;
  result.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Adds CR only where it is missing: "a\nb" becomes "a\r\nb", while "a\r\nb" goes through
    // unchanged.
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) result += '\r';
    result += bytes[i];
  }
  return result;
}

// --- Painting and sizes --------------------------------------------------------------------------

void MainWindow::paintEvent(QPaintEvent* event) {
  pacer_.painted(frame_clock_.nsecsElapsed() / 1000);
  QPainter painter(this);
  const QImage& image = painter_.image();
  // The strip a size between whole cells leaves shows the background.
  painter.fillRect(event->rect(), painter_.colour(18));
  painter.translate(0, text_top());
  QRect area = event->rect().translated(0, -text_top());
  QRect shown = area.intersected(image.rect());
  if (!shown.isEmpty()) painter.drawImage(shown.topLeft(), image, shown);
  if (shown_split_.open) paint_live_rows(painter, area);
  paint_find_mark(painter);
}

void MainWindow::resizeEvent(QResizeEvent*) {
  int bar = scrollbar_width(), top = text_top();
  if (menus_) menus_->bar().setGeometry(0, 0, width(), top);
  scrollbar_.setGeometry(width() - bar, top, bar, height() - top - status_height());
  vitals_bar_.setGeometry(0, height() - status_height(), width(), status_height());
  place_find_bar();
  // The stored size is used once and then dropped, so a later drag to the very same size still
  // counts as the user's.
  bool ours = own_resize_ && *own_resize_ == size();
  own_resize_.reset();
  // Runs before client_resized, which holds back the report to the server once in_size_move_ is
  // set. Maximising and full screen are single steps, not drags, so their size is reported at
  // once.
  if (!ours && isVisible() && !isMaximized() && !isFullScreen()) size_move_step();
  client_resized();
}

// Columns and rows of the client area; the terminal follows when they change.
void MainWindow::client_resized() {
  // A minimised window keeps its grid; changeEvent calls again when it is restored.
  if (isMinimized()) return;
  GridSize grid = grid_of_client(width() - scrollbar_width(), height() - chrome_height(), metrics());
  Terminal& terminal = session_->terminal();
  SessionConfig& config = session_->config();
  if (grid.columns != terminal.cols() || grid.rows != terminal.rows() || settings_just_changed_) {
    terminal.terminal_invalidate_all();
    terminal.terminal_resize(grid.rows, grid.columns, config.ScrollbackLines);
    // The settings follow the real grid, so a later resize_to_grid from them asks for the size the
    // window has now.
    config.TermWidth = grid.columns;
    config.TermHeight = grid.rows;
    if (!in_size_move_) session_->report_size();
  }
  settings_just_changed_ = false;
  // A window that can split holds the view where the player reads.
  terminal.set_view_held(split_layout(terminal.rows(), true, 0).open);
  // Done even when the grid is unchanged, because new fonts may have changed the cell size. All
  // cells are then marked for drawing again.
  painter_.resize_image(terminal.cols(), terminal.rows());
  terminal.terminal_invalidate_all();
  live_pane_.invalidate();
  terminal.terminal_refresh();
  update();
}

// The user drags the frame: the tip shows the size the terminal will get,
// and the server hears of it only when the drag ends.
void MainWindow::size_move_step() {
  if (!in_size_move_) {
    in_size_move_ = true;
    size_tip_.enable(true);
  }
  // Exactly the size the terminal takes from this client area.
  GridSize grid = grid_of_client(width() - scrollbar_width(), height() - chrome_height(), metrics());
  size_tip_.update_tip(*this, grid.columns, grid.rows);
  size_move_timer_.start();
}

// A pause with the button still down is not the end of the drag.
void MainWindow::end_size_move() {
  if (pointer_buttons_held()) {
    size_move_timer_.start();
    return;
  }
  size_tip_.enable(false);
  in_size_move_ = false;
  session_->report_size();
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    // Minimising switches between the icon title and the window title, so the caption is chosen
    // anew at each change of state.
    show_title();
    if (!isMinimized()) client_resized();
  }
  QWidget::changeEvent(event);
}

// --- Focus ----------------------------------------------------------------------------------------

// The cursor's new look waits for the frame like any other change.
void MainWindow::focusInEvent(QFocusEvent*) {
  has_focus_ = true;
  session_->terminal().set_has_focus(true);
  translator_.clear_compose();
  refresh_paced();
}

void MainWindow::focusOutEvent(QFocusEvent*) {
  has_focus_ = false;
  session_->terminal().set_has_focus(false);
  refresh_paced();
}

// --- Keys -------------------------------------------------------------------------------------------

bool MainWindow::event(QEvent* event) {
  // Every key with a modifier is the terminal's, not a shortcut's.
  if (event->type() == QEvent::ShortcutOverride) {
    // Accepting the override makes Qt deliver the key as an ordinary key press instead of
    // triggering a shortcut.
    event->accept();
    return true;
  }
  return QWidget::event(event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) { key_event(event); }
void MainWindow::keyReleaseEvent(QKeyEvent* event) { key_event(event); }

TerminalKeyModes MainWindow::key_modes() const {
  const Terminal& terminal = session_->terminal();
  return {terminal.app_cursor_keys(), terminal.app_keypad(), terminal.vt52_mode(), terminal.newline_mode(),
          terminal.autorepeat_off()};
}

void MainWindow::key_event(QKeyEvent* event) {
  pacer_.make_urgent();  // the echo paints without waiting for a frame
  // The window's own keys are tried first, on the raw Qt event; what they take never reaches the
  // translator or the discipline.
  if (window_key(*event)) {
    event->accept();
    return;
  }
  std::optional<KeyEvent> key = key_reader_.read(*event);
  if (!key) return;
  std::string bytes;
  int count = translator_.key_to_bytes(*key, key_modes(), bytes);
  if (count == kKeyNotHandled) {
    // The system's own handling: Alt+F4 closes the window.
    if (key->pressed() && key->alt && key->virtual_key == kVkF1 + 3) close();
    event->ignore();
    return;
  }
  // The page keys are judged after translation because the test also needs the bytes they would
  // send. If the key scrolls the view, those bytes are not sent.
  if (!page_key_scrolls(*event, bytes)) session_->discipline_input(bytes);
  accessibility_->input_changed();
  event->accept();
}

// Keys of the window itself: the split's End keys, the find bar, and
// Enter on an empty line to reconnect after the connection closed.
bool MainWindow::window_key(const QKeyEvent& event) {
  // Stands before the key-press test so that releases of the End key reach it too.
  if (end_key_closes_split(event)) return true;
  if (event.type() != QEvent::KeyPress) return false;
  // Qt marks keypad keys with a modifier of their own. Without this mask, Enter on the keypad
  // would not count as unmodified and could not reconnect.
  Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  if (event.key() == Qt::Key_F && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
    open_find_bar();
    return true;
  }
  bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
  if (enter && modifiers == Qt::NoModifier && session_closed_ &&
      session_->client().input().line().length() == 0) {
    reconnect();
    return true;
  }
  return false;
}

void MainWindow::toggle_app_keypad() {
  Terminal& terminal = session_->terminal();
  terminal.set_app_keypad(!terminal.app_keypad());
}

void MainWindow::type_text(const QString& text) {
  std::string bytes = bytes_of_display_text(text);
  // The cast to unsigned char keeps bytes from 0x80 up from turning negative where char is signed.
  for (char& c : bytes) c = static_cast<char>(translate_outgoing(session_->config(), static_cast<unsigned char>(c)));
  if (!bytes.empty()) session_->discipline_input(bytes);
  accessibility_->input_changed();
}

void MainWindow::inputMethodEvent(QInputMethodEvent* event) {
  // Only committed text is sent. Events that carry just a preview of the composition have an empty
  // commit string and send nothing.
  std::string bytes = bytes_of_display_text(event->commitString());
  for (char& c : bytes) c = static_cast<char>(translate_outgoing(session_->config(), static_cast<unsigned char>(c)));
  if (!bytes.empty()) session_->discipline_input(bytes);
  event->accept();
}

QVariant MainWindow::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImCursorRectangle) {
    // In window pixels, so that an input method can place its popup at the caret: with 8 by 16
    // cells and a 20 pixel menu bar, column 10, row 5 is at 80, 100.
    return QRect(caret_.column * painter_.cell_width(), caret_.row * painter_.cell_height() + text_top(),
                 painter_.cell_width(), painter_.cell_height());
  }
  return QWidget::inputMethodQuery(query);
}

// --- Mouse --------------------------------------------------------------------------------------------

int MainWindow::pointer_button(Qt::MouseButton button) const {
  // The setting swaps the right and middle buttons between extending and pasting. The result 0
  // means the button has no role, and the callers then drop the event.
  bool xterm = session_->config().MouseIsXterm != 0;
  switch (button) {
    case Qt::LeftButton: return static_cast<int>(PointerButton::SELECT);
    case Qt::RightButton: return static_cast<int>(xterm ? PointerButton::EXTEND : PointerButton::PASTE);
    case Qt::MiddleButton: return static_cast<int>(xterm ? PointerButton::PASTE : PointerButton::EXTEND);
    default: return 0;
  }
}

CellPosition MainWindow::cell_at(const QPointF& position) const {
  // Rounds down before the cast, which would cut toward zero: a pointer at -0.5, just outside the
  // window, becomes -1 and not 0.
  return cell_of_pixel(static_cast<int>(std::floor(position.x())),
                       static_cast<int>(std::floor(position.y())) - text_top(),
                       painter_.cell_width(), painter_.cell_height());
}

void MainWindow::pointer_press(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && (event->modifiers() & Qt::ControlModifier)) {
    popup_system_menu();
    return;
  }
  int button = pointer_button(event->button());
  if (button == 0) return;
  CellPosition cell = cell_at(event->position());
  // The extend button works on the selection in the part it was made in.
  if (button != static_cast<int>(PointerButton::EXTEND)) pointer_part_ = split_part_at(shown_split_, cell.row);
  int count = clicks_.press(button, platform_.tick_milliseconds());
  pointer_event(static_cast<PointerButton>(button), static_cast<PointerAction>(count), cell);
}

void MainWindow::mousePressEvent(QMouseEvent* event) { pointer_press(event); }
// A second press within the double-click time arrives as a double click.
void MainWindow::mouseDoubleClickEvent(QMouseEvent* event) { pointer_press(event); }

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
  int button = pointer_button(event->button());
  if (button == 0) return;
  pointer_event(static_cast<PointerButton>(button), PointerAction::RELEASE, cell_at(event->position()));
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
  Qt::MouseButtons held = event->buttons();
  Qt::MouseButton button = (held & Qt::LeftButton)     ? Qt::LeftButton
                           : (held & Qt::MiddleButton) ? Qt::MiddleButton
                           : (held & Qt::RightButton)  ? Qt::RightButton
                                                       : Qt::NoButton;
  int mapped = pointer_button(button);
  if (mapped == 0) return;
  pointer_event(static_cast<PointerButton>(mapped), PointerAction::DRAG, cell_at(event->position()));
}

}  // namespace zelbar
