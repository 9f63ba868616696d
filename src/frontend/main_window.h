// The one top-level window: it paints the terminal's backing image, turns
// keys and mouse buttons into the terminal's and the discipline's input,
// keeps the loop's idle work and timer, holds the pending network event, and
// offers the system menu's commands as a popup menu.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dialog/dialog_services.h"
#include "frontend/builtin_editor.h"
#include "frontend/find_bar.h"
#include "frontend/frame_pacer.h"
#include "frontend/key_translator.h"
#include "frontend/live_pane.h"
#include "frontend/qt_key_reader.h"
#include "frontend/size_tip.h"
#include "frontend/split_view.h"
#include "frontend/window_accessibility.h"
#include "frontend/vitals_bar.h"
#include "frontend/terminal_painter.h"
#include "frontend/window_geometry.h"
#include "frontend/window_menus.h"
#include "frontend/window_session.h"
#include "settings/session_settings.h"
#include "settings/session_store.h"

namespace zelbar {

class QtPlatform;

class MainWindow : public QWidget, public SessionEvents, public KeyActions {
 public:
  MainWindow(QtPlatform& platform, SessionStore& store, SessionSettings& settings, SessionConfig config);
  ~MainWindow() override;

  WindowSession& session() { return *session_; }
  QWidget* as_widget() { return this; }
  TerminalPainter& painter() { return painter_; }
  CellMetrics metrics() const;

  // --- Start-up, in this order ---------------------------------------------------------------
  // The terminal, the fonts and the window at its cell size; the scroll bar.
  void create_terminal();
  // The connection and the titles; the error text when it cannot open.
  std::optional<std::string> open_connection();
  // At start-up, after a refused connection: true when a new opening began
  // (the configuration dialog was accepted), false to end the run.
  void set_retry_after_refusal(std::function<bool()> retry) { retry_after_refusal_ = std::move(retry); }
  // Shows the window; the engine starts with the first event the loop takes.
  void show_and_start();

  // The choosers and boxes the settings dialog uses; the run keeps one set
  // (the colour chooser's custom colours live in it). Without one the window
  // uses its own.
  void set_dialog_services(DialogServices* services) { dialog_services_ = services; }
  // New settings from the reconfiguration dialog take effect.
  void apply_new_settings();

  // Ends the run: the settings are saved and the loop told to end.
  void destroy_window();
  // How the loop is told to end with an exit status.
  void set_quit(std::function<void(int)> quit) { quit_ = std::move(quit); }
  // Set once the run is over; the exit status of the process.
  bool finished() const { return finished_; }
  int exit_status() const { return exit_status_; }
  bool session_closed() const { return session_closed_; }
  QMenu& system_menu() { return system_menu_; }
  const SizeTip& size_tip() const { return size_tip_; }
  // The View menu's entry that shows and hides the vitals bar.
  QAction& vitals_bar_toggle() { return vitals_bar_.toggle_action(); }

  // --- Window operations ----------------------------------------------------------------------
  DrawContext* begin_draw() { return painter_.begin_draw(); }
  void end_draw(DrawContext* context);
  void draw_text(DrawContext* context, int column, int row, const char32_t* text, int count,
                 CellBits attributes, int line_size) {
    painter_.draw_text(context, column, row, text, count, attributes, line_size);
  }
  bool copy_rows(DrawContext* context, int from, int to, int count) {
    return painter_.copy_rows(context, from, to, count);
  }
  void place_caret(int column, int row);
  void set_scrollbar(int total, int start, int page);
  void request_size(int columns, int rows, bool font_change);
  void set_title(std::string_view text);
  void set_icon_title(std::string_view text);
  void set_palette_entry(int index, int red, int green, int blue);
  void reset_palette() {
    painter_.colours().reset();
    live_pane_.invalidate();
  }
  void beep(int alarm);
  void write_clipboard(std::string_view text);
  std::optional<std::string> read_clipboard();

  // --- The loop ---------------------------------------------------------------------------------
  // A socket event: one waiting event is handled before the next is kept.
  void network_event(int fd, unsigned events);
  void handle_net_event();
  bool net_event_pending() const { return pending_net_.has_value(); }
  void timer_tick();
  void idle();
  // Flushes the engine into the terminal and repaints what changed, at
  // most once per frame unless the user just acted.
  void refresh_paced();
  int timer_interval() const { return timer_.interval(); }

  // --- Menu commands -----------------------------------------------------------------------------
  void popup_system_menu();
  void new_session();
  void duplicate_session();
  void saved_session(const std::string& name);
  void change_settings();
  void copy_all();
  void clear_scrollback();
  void show_command_help();
  void about();
  // After the connection closed: the same host again.
  void reconnect();
  // Asks for a name, then saves as save_settings_as does.
  void ask_save_settings_as();
  // The current settings become the stored session `name`, which the
  // window then saves back to at exit.
  bool save_settings_as(const std::string& name);
  void copy_selection();
  void show_menu_bar(bool shown);
  void set_full_screen(bool on);
  void show_commands();
  void open_find_bar();

  WindowMenus& menus() { return *menus_; }
  FindBar& find_bar() { return *find_bar_; }
  WindowAccessibility& accessibility() { return *accessibility_; }
  // Text typed by other means than keys (an assistive tool), as if typed.
  void type_text(const QString& text);
  const std::optional<TextMatch>& current_match() const { return current_match_; }
  // The stored session the window saves to; empty when there is none.
  const std::string& session_name() const { return session_name_; }
  void set_session_name(std::string name) { session_name_ = std::move(name); }
  // The terminal's rows begin this far below the window's top (the menu bar).
  int text_top() const;

  // --- SessionEvents -----------------------------------------------------------------------------
  void connection_opened(std::string_view canonical_host) override;
  void connection_failed(std::string_view text) override;
  void connection_closed() override;
  void fatal_network_error(std::string_view text) override;

  // --- KeyActions ------------------------------------------------------------------------------------
  void note_key_since_update() override { session_->terminal().set_key_since_update(); }
  void cancel_paste() override { session_->terminal().terminal_cancel_paste(); }
  void scroll_half_page(bool up) override;
  // The view moves by rows (negative: back); at the bottom the split closes.
  void scroll_view_by(int rows);
  // The split of the window as the terminal's view and cursor make it now.
  SplitLayout split() const;
  void paste() override { session_->paste_clipboard(); }
  void toggle_app_keypad() override;
  void open_system_menu() override;
  void compose_failed_beep() override { beep(1); }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }

 private:
  struct PendingNetEvent {
    int fd;
    unsigned events;
  };
  struct ScrollbarPosition {
    int total, start, page;
  };

  void key_event(QKeyEvent* event);
  bool page_key_scrolls(const QKeyEvent& event, const std::string& sequence);
  bool end_key_closes_split(const QKeyEvent& event);
  bool window_key(const QKeyEvent& event);
  void refresh_live_pane();
  void pointer_event(PointerButton button, PointerAction action, CellPosition cell);
  void paint_live_rows(QPainter& painter, const QRect& area);
  void place_size_hints();
  TerminalKeyModes key_modes() const;
  void pointer_press(QMouseEvent* event);
  int pointer_button(Qt::MouseButton button) const;
  CellPosition cell_at(const QPointF& position) const;
  void scroll_action(int action);
  void apply_scrollbar();
  void apply_window_style();
  void resize_to_grid(int columns, int rows);
  int scrollbar_width() const;
  void client_resized();
  void size_move_step();
  void end_size_move();
  void show_title();
  void build_system_menu();
  void start_engine();
  void ask_about_certificate();  // main_window_certificate.cpp
  void loop_awake();
  void loop_about_to_block();
  void set_timer(int interval, bool idle);
  bool confirm_close();
  void finish(int status);
  bool shown_ = false;  // show_and_start has run
  std::function<bool()> retry_after_refusal_;
  void connection_ended(const std::string& line);
  void make_find_bar();
  void place_find_bar();
  void find_step(bool older);
  std::optional<int> window_row_of(int row) const;
  void reveal_match(const TextMatch& match);
  void paint_find_mark(QPainter& painter);
  std::string title_base() const;

  QtPlatform& platform_;
  SessionStore& store_;
  SessionSettings& settings_;
  std::unique_ptr<WindowSession> session_;
  BuiltinEditor editor_;
  TerminalPainter painter_;
  KeyTranslator translator_;
  QtKeyReader key_reader_;
  QScrollBar scrollbar_;
  // Under the terminal; its height is taken from the window's client area.
  VitalsBar vitals_bar_{this};
  std::string connection_title_;  // the title before a room's name is added
  void gmcp_changed();
  int status_height() const { return vitals_bar_.reserved_height(); }
  // The rows the terminal does not get: the menu bar above, the vitals below.
  int chrome_height() const { return text_top() + status_height(); }
  QMenu system_menu_;
  QMenu saved_sessions_menu_;
  std::unique_ptr<WindowMenus> menus_;
  std::unique_ptr<FindBar> find_bar_;
  std::optional<TextMatch> current_match_;
  std::unique_ptr<WindowAccessibility> accessibility_;
  bool server_text_since_idle_ = false;
  std::string session_name_;
  SizeTip size_tip_;
  QTimer timer_;
  QTimer size_move_timer_;
  LivePane live_pane_;
  SplitLayout shown_split_;
  SplitPart pointer_part_ = SplitPart::READING;  // where the last press was
  WheelAccumulator wheel_;
  FramePacer pacer_;
  QTimer frame_timer_;
  QElapsedTimer frame_clock_;
  QPointer<QWidget> about_box_;
  QPointer<QWidget> help_viewer_;
  QtDialogServices own_dialog_services_;
  DialogServices* dialog_services_ = &own_dialog_services_;
  std::function<void(int)> quit_;

  bool has_focus_ = false;
  bool clipboard_owned_ = false;
  bool settings_just_changed_ = false;
  bool in_size_move_ = false;
  bool session_closed_ = false;
  bool engine_started_ = false;
  bool handling_net_event_ = false;
  bool idle_timer_ = false;
  bool finished_ = false;
  bool fatal_pending_ = false;
  int exit_status_ = 0;
  std::optional<QSize> own_resize_;
  std::optional<PendingNetEvent> pending_net_;
  std::optional<ScrollbarPosition> pending_scrollbar_;
  std::int64_t last_ping_time_ = 0;
  std::string window_title_, icon_title_, host_name_;
  ClickCounter clicks_;
  BeepLimiter beeps_;
  CellPosition caret_{0, 0};
};

}  // namespace zelbar
