#include "frontend/qt_platform.h"

#include <QMessageBox>
#include <QMetaObject>
#include <QString>
#include <poll.h>

#include "frontend/main_window.h"

namespace zelbar {

namespace {

// Each byte becomes one character, so text in UTF-8 would come out wrong: the bytes C3 A9 give two
// characters, not one. The length is passed because a string_view need not end in a null.
QString qt_text(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::Icon qt_icon(MessageBoxIcon icon) {
  switch (icon) {
    case MessageBoxIcon::Information: return QMessageBox::Information;
    case MessageBoxIcon::Warning: return QMessageBox::Warning;
    case MessageBoxIcon::Error: return QMessageBox::Critical;
    case MessageBoxIcon::Question: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
  }
}

QMessageBox::StandardButtons qt_buttons(MessageBoxButtons buttons) {
  switch (buttons) {
    case MessageBoxButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageBoxButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageBoxButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    default: return QMessageBox::Ok;
  }
}

// Notifiers are deleted later, as one may be emitting its signal right now,
// but they stop watching at once: the descriptor is closed right after, and
// a notifier on a closed descriptor makes Qt warn of an invalid socket.
void discard(std::unique_ptr<QSocketNotifier>& notifier) {
  if (!notifier) return;
  notifier->setEnabled(false);
  notifier.release()->deleteLater();
}

}  // namespace

// The runner posts its work through context_, which is declared before programs_ and so is built
// first and destroyed last.
QtPlatform::QtPlatform()
    : programs_([this](std::function<void()> work) { post_to_main(std::move(work)); }) {}

// Plain destruction of the map would delete the notifiers at once, even one that is emitting;
// discard puts that off.
QtPlatform::~QtPlatform() {
  for (auto& [fd, watch] : watches_) {
    discard(watch.read);
    discard(watch.write);
    discard(watch.urgent);
  }
}

// Null tells the caller there is nothing to draw on.
DrawContext* QtPlatform::window_begin_draw() { return window_ ? window_->begin_draw() : nullptr; }

void QtPlatform::window_end_draw(DrawContext* context) {
  if (window_) window_->end_draw(context);
}

void QtPlatform::window_draw_text(DrawContext* context, int column, int row, const char32_t* text,
                                  int count, CellBits attributes, int line_size) {
  if (window_) window_->draw_text(context, column, row, text, count, attributes, line_size);
}

bool QtPlatform::window_copy_rows(DrawContext* context, int from, int to, int count) {
  return window_ && window_->copy_rows(context, from, to, count);
}

void QtPlatform::window_place_caret(int column, int row) {
  if (window_) window_->place_caret(column, row);
}

void QtPlatform::window_set_scrollbar(int total, int start, int page) {
  if (window_) window_->set_scrollbar(total, start, page);
}

void QtPlatform::window_request_size(int columns, int rows, bool font_change) {
  if (window_) window_->request_size(columns, rows, font_change);
}

void QtPlatform::window_set_title(std::string_view text) {
  if (window_) window_->set_title(text);
}

void QtPlatform::window_set_icon_title(std::string_view text) {
  if (window_) window_->set_icon_title(text);
}

void QtPlatform::window_set_palette_entry(int index, int red, int green, int blue) {
  if (window_) window_->set_palette_entry(index, red, green, blue);
}

void QtPlatform::window_reset_palette() {
  if (window_) window_->reset_palette();
}

void QtPlatform::window_beep(int alarm) {
  if (window_) window_->beep(alarm);
}

void QtPlatform::window_write_clipboard(std::string_view text) {
  if (window_) window_->write_clipboard(text);
}

// Without a window the result is nullopt, which a caller can tell from an empty clipboard text.
std::optional<std::string> QtPlatform::window_read_clipboard() {
  return window_ ? window_->read_clipboard() : std::nullopt;
}

void QtPlatform::close_main_window() {
  if (window_) window_->destroy_window();
}

MessageBoxResult QtPlatform::message_box(std::string_view text, std::string_view caption,
                                         MessageBoxIcon icon, MessageBoxButtons buttons) {
  // Before the window exists the box has no parent and stands as a top-level window of its own.
  QMessageBox box(qt_icon(icon), qt_text(caption), qt_text(text), qt_buttons(buttons),
                  window_ ? window_->as_widget() : nullptr);
  // A count rather than a flag, since exec runs an event loop in which a second box can open: when
  // that one closes the count falls from 2 to 1 and message_box_open stays true.
  ++open_boxes_;
  const int answer = box.exec();
  --open_boxes_;
  switch (answer) {
    case QMessageBox::Ok: return MessageBoxResult::Ok;
    case QMessageBox::Yes: return MessageBoxResult::Yes;
    case QMessageBox::No: return MessageBoxResult::No;
    default: return MessageBoxResult::Cancel;
  }
}

// Also changes an existing watch: the new mask and handler replace the old, notifiers still wanted
// are kept, and those no longer wanted are discarded. Going from read to read and write keeps the
// read notifier and adds one for write. A paused watch stays paused.
void QtPlatform::watch_socket(int fd, unsigned events, std::function<void(unsigned)> handler) {
  Watch& watch = watches_[fd];
  watch.events = events;
  watch.handler = std::move(handler);
  auto notifier = [&](std::unique_ptr<QSocketNotifier>& slot, bool wanted, QSocketNotifier::Type type,
                      unsigned event) {
    if (!wanted) {
      discard(slot);
      return;
    }
    if (slot) return;
    slot = std::make_unique<QSocketNotifier>(fd, type);
    // The slot captures the descriptor and not the Watch, so that dispatch looks the entry up
    // again and copes with one removed meanwhile.
    QObject::connect(slot.get(), &QSocketNotifier::activated, &context_,
                     [this, fd, event] { socket_ready(fd, event); });
  };
  // A closing peer shows as readable: the read finds the end.
  notifier(watch.read, events & (kSocketRead | kSocketClose), QSocketNotifier::Read, kSocketRead);
  notifier(watch.write, events & kSocketWrite, QSocketNotifier::Write, kSocketWrite);
  notifier(watch.urgent, events & kSocketUrgent, QSocketNotifier::Exception, kSocketUrgent);
  // A new notifier starts enabled, so the watch's own state is applied last; otherwise a paused
  // descriptor would fire again.
  apply_enabled(watch);
}

// Erasing the entry also forgets its paused state, so a later socket that gets the same number
// starts enabled. An unknown descriptor is ignored.
void QtPlatform::unwatch_socket(int fd) {
  auto it = watches_.find(fd);
  if (it == watches_.end()) return;
  discard(it->second.read);
  discard(it->second.write);
  discard(it->second.urgent);
  watches_.erase(it);
}

void QtPlatform::apply_enabled(Watch& watch) {
  for (auto* notifier : {watch.read.get(), watch.write.get(), watch.urgent.get()}) {
    if (notifier) notifier->setEnabled(watch.enabled);
  }
}

void QtPlatform::set_socket_enabled(int fd, bool enabled) {
  auto it = watches_.find(fd);
  if (it == watches_.end()) return;
  it->second.enabled = enabled;
  apply_enabled(it->second);
}

// The mask holds a single event here, as each notifier reports its own. A close arrives as
// kSocketRead, even when only kSocketClose was asked for.
void QtPlatform::socket_ready(int fd, unsigned events) {
  if (window_) {
    window_->network_event(fd, events);
  } else {
    dispatch_socket_event(fd, events);
  }
}

void QtPlatform::dispatch_socket_event(int fd, unsigned events) {
  auto it = watches_.find(fd);
  // An event that waited in the window may find its watch gone; it is then dropped.
  if (it == watches_.end()) return;
  // The handler may replace or remove the watch.
  std::function<void(unsigned)> handler = it->second.handler;
  // The call runs on the copy, so a handler that unwatches its own descriptor doesn't destroy the
  // function being executed.
  handler(events);
}

bool QtPlatform::socket_readable(int fd) const {
  auto it = watches_.find(fd);
  if (it == watches_.end() || !it->second.enabled || !(it->second.events & (kSocketRead | kSocketClose))) return false;
  // A zero timeout makes poll return at once. Hang-up and error are reported without being
  // requested, and count as readable because a read then returns without waiting. A failed poll
  // gives false.
  pollfd probe{fd, POLLIN, 0};
  return ::poll(&probe, 1, 0) > 0 && (probe.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

void QtPlatform::post_to_main(std::function<void()> work) {
  // Queued even when called from the main thread, so the work runs in a later turn of the event
  // loop and not inside the caller.
  QMetaObject::invokeMethod(&context_, std::move(work), Qt::QueuedConnection);
}

ProgramId QtPlatform::start_program(const std::vector<std::string>& argv, std::string& error,
                                    std::function<void()> on_exit) {
  return programs_.start(argv, error, std::move(on_exit));
}

ProgramId QtPlatform::start_shell_program(const std::string& command, int& output, std::string& error,
                                          std::function<void()> on_exit) {
  return programs_.start_shell(command, output, error, std::move(on_exit));
}

}  // namespace zelbar
