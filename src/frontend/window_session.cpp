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
  connect_backend(*backend_);
  events_.connection_opened(canonical_host);
}

void WindowSession::connection_failed(std::string_view text) {
  opening_ = false;
  refusal_ = zelbar::certificate_refusal(text, backend_->peer_fingerprint(), config());
  events_.connection_failed(text);
}

void WindowSession::answer_certificate_refusal(CertificateAnswer answer) {
  if (!refusal_) return;
  CertificateRefusal refusal = std::move(*refusal_);
  refusal_.reset();
  if (answer == CertificateAnswer::Refuse) return;
  accept_certificate(answer, refusal, config());
  open_connection();
}

// The engine message says why; then it is a connection that has ended.
void WindowSession::stream_failed(std::string_view text) {
  connection_message(text);
  connection_closed();
}

void WindowSession::connect_backend(ConnectionBackend& backend) {
  connection_ = &backend;
  client_.set_connection(connection_);
  connected_ = true;
}

void WindowSession::start_engine() { client_.start(connected_); }

void WindowSession::discipline_input(std::string_view bytes) { client_.input().discipline_input(bytes); }

void WindowSession::flush_and_refresh() {
  flush_screen();
  deliver_typed();
  terminal_.terminal_refresh();
}

void WindowSession::deliver_typed() {
  if (!terminal_.answers_waiting()) return;
  terminal_.terminal_deliver_answers();
  flush_screen();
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
  if (connected_) connection_->special(kSpecialPing);
}

void WindowSession::report_size() {
  if (connected_) connection_->size();
}

void WindowSession::terminal_flush(const unsigned char* bytes, std::size_t count) {
  if (screen_listener_) screen_listener_({reinterpret_cast<const char*>(bytes), count});
  terminal_.terminal_flush(bytes, count);
}

// A paste click anywhere pastes the clipboard through the discipline.
void WindowSession::paste_clipboard() {
  terminal_.terminal_pointer_event(PointerButton::PASTE, PointerAction::CLICK, 0, 0);
}

// The back-end stays until the next connection replaces it: it may be the
// caller.
void WindowSession::go_offline() {
  connected_ = false;
  connection_ = nullptr;
  client_.set_connection(&offline_);
}

void WindowSession::connection_closed() {
  go_offline();
  events_.connection_closed();
}

void WindowSession::fatal_network_error(std::string_view text) {
  go_offline();
  events_.fatal_network_error(text);
}

std::optional<std::string> WindowSession::reconnect() {
  if (connected_ || opening_) return std::nullopt;
  client_.set_connection(&offline_);
  backend_.reset();
  return open_connection();
}

void OfflineConnection::send(const char*, int count) {
  if (count > 0) engine_.print_message("#not connected: Enter on an empty line reconnects\r\n");
}

}  // namespace zelbar
