#include "frontend/window_session.h"

#include "input/user_input.h"
#include "logs/logs.h"
#include "net/backend_table.h"

namespace zelbar {

WindowSession::WindowSession(Platform& platform, SessionConfig config, SessionEvents& events)
    // The links keep a reference to client_, which they use only once it exists.
    : ClientTerminalLink(client_),
      ClientConnectionLink(client_),
      events_(events),
      client_(platform, std::move(config)),
      terminal_(platform, client_.config(), *this),
      sockets_(platform, *this) {
  client_.set_screen_sink(this);
  client_.input().set_terminal(this);
}

// The engine outlives the back-end and the terminal: it must not reach them.
WindowSession::~WindowSession() {
  client_.set_connection(nullptr);
  client_.set_screen_sink(nullptr);
  client_.input().set_terminal(nullptr);
}

bool WindowSession::choose_backend() {
  backend_ = make_connection_backend(config().Protocol, sockets_, config(), *this);
  return backend_ != nullptr;
}

void WindowSession::create_terminal() {
  terminal_.terminal_init();
  terminal_.terminal_resize(config().TermHeight, config().TermWidth, config().ScrollbackLines);
}

std::optional<std::string> WindowSession::open_connection() {
  if (!backend_ && !choose_backend()) return std::string(kUnsupportedProtocolText);
  opening_ = true;
  // Keys typed while the opening goes on are taken and echoed like any.
  client_.input().select_configured_discipline();
  backend_->open(config().HostName, config().PortNumber);
  return std::nullopt;
}

void WindowSession::connection_opened(std::string_view canonical_host) {
  opening_ = false;
  connected_ = true;
  client_.set_connection(backend_.get());
  events_.connection_opened(canonical_host);
}

void WindowSession::connection_failed(std::string_view text) {
  opening_ = false;
  events_.connection_failed(text);
}

// The engine message says why; then it is a connection that has ended.
void WindowSession::stream_failed(std::string_view text) {
  connection_message(text);
  connection_closed();
}

void WindowSession::start_engine() { client_.start(connected_); }

void WindowSession::discipline_input(std::string_view bytes) { client_.input().discipline_input(bytes); }

void WindowSession::flush_and_refresh() {
  flush_screen();
  terminal_.terminal_refresh();
}

void WindowSession::flush_screen() {
  if (engine().screen_fill() > 0) engine().terminal_flush();
}

// The window repaints at its own pace afterwards.
void WindowSession::tick() {
  if (backend_) backend_->tick();
  client_.tick();
  flush_screen();
}

void WindowSession::send_keep_alive() {
  if (connected_) backend_->special(kSpecialPing);
}

void WindowSession::report_size() {
  if (connected_) backend_->size();
}

void WindowSession::terminal_flush(const unsigned char* bytes, std::size_t count) {
  terminal_.terminal_flush(bytes, count);
}

// A paste click anywhere pastes the clipboard through the discipline.
void WindowSession::paste_clipboard() {
  terminal_.terminal_pointer_event(PointerButton::PASTE, PointerAction::CLICK, 0, 0);
}

void WindowSession::connection_closed() {
  connected_ = false;
  client_.set_connection(nullptr);
  events_.connection_closed();
}

void WindowSession::fatal_network_error(std::string_view text) { events_.fatal_network_error(text); }

}  // namespace zelbar
