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

std::optional<std::string> WindowSession::open_connection(std::string& canonical_host) {
  if (!backend_ && !choose_backend()) return std::string(kUnsupportedProtocolText);
  auto error = backend_->init(config().HostName, config().PortNumber, canonical_host);
  if (error) return error;
  client_.set_connection(backend_.get());
  connected_ = true;
  return std::nullopt;
}

void WindowSession::start_engine() { client_.start(connected_); }

void WindowSession::discipline_input(std::string_view bytes) { client_.input().discipline_input(bytes); }

void WindowSession::flush_and_refresh() {
  if (engine().screen_fill() > 0) engine().terminal_flush();
  // The step is over: the terminal's answers are typed, and their echo shown.
  if (terminal_.answers_waiting()) {
    terminal_.terminal_deliver_answers();
    if (engine().screen_fill() > 0) engine().terminal_flush();
  }
  terminal_.terminal_refresh();
}

void WindowSession::tick() {
  client_.tick();
  flush_and_refresh();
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
