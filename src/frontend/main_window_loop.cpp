// The window's part of the loop: the idle flush and refresh, the timer's
// cadence and work, the one pending network event, and the end of the run.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include "frontend/main_window.h"
#include "frontend/qt_platform.h"

namespace zelbar {

namespace {
// How long one wake-up goes on reading a socket that still has data: long
// enough that the loop's own cost is small beside the reading, short
// enough that a key pressed meanwhile is still echoed at once.
constexpr qint64 kReadBudgetNs = 500 * 1000;
}  // namespace

void MainWindow::set_timer(int interval, bool idle) {
  idle_timer_ = idle;
  timer_.start(interval);
}

// After each wake-up: the 20 ms timer replaces the idle one; the cursor
// blink and the paced paste go on.
void MainWindow::loop_awake() {
  if (finished_ || platform_.message_box_open()) return;
  if (!timer_.isActive() || idle_timer_) set_timer(kBusyTickMs, false);
  Terminal& terminal = session_->terminal();
  terminal.terminal_blink_tick(false);
  terminal.terminal_paste_step();
}

// Nothing left to do: a pending network event, then the idle work. While a
// keystroke waits for its echo the reading waits instead, until the loop
// has painted the echo and comes round again.
void MainWindow::loop_about_to_block() {
  if (finished_ || platform_.message_box_open()) return;
  if (pending_net_ && !pacer_.urgent()) {
    handle_net_event();
    session_->terminal().terminal_blink_tick(true);
  }
  idle();
}

void MainWindow::idle() {
  if (finished_) return;
  refresh_paced();
  // A prompt the server sent is announced once shown; typing is not.
  accessibility_->announce_lines(std::exchange(server_text_since_idle_, false));
  // A running program's time limit needs the short cadence, focus or not.
  bool watching_programs = session_->engine().programs().running();
  set_timer(tick_interval_ms(true, has_focus_ || watching_programs), true);
}

// Text streams through engine and terminal at full speed; the painting of
// all it changed waits for the next frame.
void MainWindow::refresh_paced() {
  if (finished_) return;
  session_->flush_screen();
  // Answers and a paste need no frame: they go out at once.
  session_->deliver_typed();
  const std::int64_t now = frame_clock_.nsecsElapsed() / 1000;
  const int wait = pacer_.wait_ms(now);
  if (wait > 0) {
    if (!frame_timer_.isActive()) frame_timer_.start(wait);
    return;
  }
  frame_timer_.stop();
  session_->terminal().terminal_refresh();
  pacer_.repainted(now);
}

void MainWindow::timer_tick() {
  if (finished_ || platform_.message_box_open()) return;
  session_->tick();
  if (pending_net_) handle_net_event();
  refresh_paced();
  std::int64_t now = platform_.now_seconds();
  if (keep_alive_due(session_->config().PingInterval, now, last_ping_time_)) {
    session_->send_keep_alive();
    last_ping_time_ = now;
  }
}

void MainWindow::network_event(int fd, unsigned events) {
  if (pending_net_) handle_net_event();
  pending_net_ = PendingNetEvent{fd, events};
  platform_.set_socket_enabled(fd, false);
  last_ping_time_ = platform_.now_seconds();
}

void MainWindow::handle_net_event() {
  if (handling_net_event_ || !pending_net_) return;
  handling_net_event_ = true;
  PendingNetEvent event = *pending_net_;
  pending_net_.reset();
  platform_.set_socket_enabled(event.fd, true);
  platform_.dispatch_socket_event(event.fd, event.events);
  server_text_since_idle_ = true;
  // Read on until the socket would block, bounded in time so that keys
  // still come in between: one repaint then shows it all instead of one per
  // read.
  if (event.events & kSocketRead) {
    QElapsedTimer reading;
    reading.start();
    while (!finished_ && reading.nsecsElapsed() < kReadBudgetNs && platform_.socket_readable(event.fd))
      platform_.dispatch_socket_event(event.fd, kSocketRead);
  }
  handling_net_event_ = false;
}

void MainWindow::connection_closed() { connection_ended("#connection closed by the server"); }

// With CloseOnExit the run ends as before; otherwise the window stays.
// Reported from inside a send or a receive: the box's own event loop would
// run timers and socket events in the middle of that step, so the box waits
// until the step is over. The socket is already unwatched.
void MainWindow::fatal_network_error(std::string_view text) {
  if (!session_->config().CloseOnExit) {
    connection_ended("#connection closed: " + std::string(text));
    return;
  }
  if (fatal_pending_) return;
  fatal_pending_ = true;
  QTimer::singleShot(0, this, [this, message = std::string(text.substr(0, 200))] {
    platform_.message_box(message, "Tarno Fatal Error", MessageBoxIcon::Error, MessageBoxButtons::Ok);
    finish(1);
  });
}

// The window keeps the last text and says why, in the text itself rather
// than in a box that hides it; Reconnect brings the session back.
void MainWindow::connection_ended(const std::string& line) {
  // The server's last text reaches the terminal, and so the log, even when
  // the window closes at once.
  session_->flush_screen();
  if (session_->config().CloseOnExit) {
    destroy_window();
    return;
  }
  session_closed_ = true;
  session_->engine().print_message("%s\r\n", line.c_str());
  session_->flush_and_refresh();
  show_title();
  if (menus_) menus_->set_connected(false);
}

// The opening goes on in the background: connection_opened or
// connection_failed says how it ended.
void MainWindow::reconnect() {
  if (finished_ || session_->connected() || session_->opening()) return;
  if (auto error = session_->reconnect()) {
    session_->engine().print_message("#connection failed: %s\r\n", error->c_str());
    session_->flush_and_refresh();
  }
}

bool MainWindow::confirm_close() {
  if (!session_->config().WarnOnClose || session_closed_) return true;
  MessageBoxResult answer = platform_.message_box("Are you sure you want to close this session?",
                                                  "Tarno Exit Confirmation", MessageBoxIcon::Warning,
                                                  MessageBoxButtons::OkCancel);
  return answer == MessageBoxResult::Ok;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (finished_) {
    event->accept();
    return;
  }
  if (!confirm_close()) {
    event->ignore();
    return;
  }
  event->ignore();  // destroy_window hides the window itself
  destroy_window();
}

// The settings go back to the session they came from (or were last saved
// as), with the host, the port, the protocol and the last terminal size.
void MainWindow::destroy_window() {
  if (finished_) return;
  settings_.save_session_settings(session_name_, true, session_->config());
  finish(0);
}

void MainWindow::finish(int status) {
  if (finished_) return;
  finished_ = true;
  exit_status_ = status;
  timer_.stop();
  frame_timer_.stop();
  size_tip_.enable(false);
  hide();
  if (quit_) quit_(status);
}

}  // namespace zelbar
