// One session of the window, without the window: the client, its terminal
// and its connection wired together. The window feeds it keystrokes, pointer
// events and loop ticks, and learns of the connection's end through
// SessionEvents. Qt-free, so tests drive it with the recording platform.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/client.h"
#include "client/client_links.h"
#include "frontend/certificate_trust.h"
#include "input/input_terminal.h"
#include "links/connection_backend.h"
#include "links/connection_sink.h"
#include "net/socket_layer.h"
#include "terminal/terminal.h"
#include "links/terminal_host.h"

namespace zelbar {

class SessionEvents {
 public:
  virtual ~SessionEvents() = default;
  // The opening that open_connection started is done, one way or the other.
  virtual void connection_opened(std::string_view canonical_host) = 0;
  virtual void connection_failed(std::string_view text) = 0;
  virtual void connection_closed() = 0;
  virtual void fatal_network_error(std::string_view text) = 0;
};

// The back-end while the connection is closed: a line sent says that it
// went nowhere instead of pretending to send.
class OfflineConnection : public NoConnection {
 public:
  explicit OfflineConnection(Engine& engine) : engine_(engine) {}
  void send(const char* bytes, int count) override;

 private:
  Engine& engine_;
};

class WindowSession : public ScreenSink,
                      public ClientTerminalLink,
                      public InputTerminal,
                      public ClientConnectionLink {
 public:
  WindowSession(Platform& platform, SessionConfig config, SessionEvents& events);
  ~WindowSession() override;
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  Client& client() { return client_; }
  Engine& engine() { return client_.engine(); }
  Terminal& terminal() { return terminal_; }
  SessionConfig& config() { return client_.config(); }

  // The back-end the Protocol setting names; false when none has that number.
  bool choose_backend();
  // Terminal size and scrollback from the settings.
  void create_terminal();
  // Starts opening the connection and returns at once (SessionEvents hears
  // how it ends); the error text when no back-end fits the protocol.
  std::optional<std::string> open_connection();
  // Until the user answers a refused certificate, the opening goes on.
  bool opening() const { return opening_ || refusal_.has_value(); }
  // Set when the opening failed on a certificate the user may accept.
  const std::optional<CertificateRefusal>& certificate_refusal() const { return refusal_; }
  // The user's answer: the settings accept the certificate and the opening
  // starts again, or (Refuse) the opening is over.
  void answer_certificate_refusal(CertificateAnswer answer);
  bool connected() const { return connected_; }
  // Connects through a back-end made elsewhere (a test's recording one).
  void connect_backend(ConnectionBackend& backend);
  // After the connection closed: a new back-end opens the same host, as
  // open_connection does.
  std::optional<std::string> reconnect();
  // The engine's start-up: bindings, definitions, the init command.
  void start_engine();

  // Bytes from the keyboard, through the current line discipline.
  void discipline_input(std::string_view bytes);
  // The idle work: buffered output interpreted, the screen refreshed.
  void flush_and_refresh();
  // The engine's waiting screen bytes into the terminal, nothing painted.
  void flush_screen();
  // The step is over: what the terminal typed (its answers to the server, a
  // paste) goes out, and its echo into the terminal.
  void deliver_typed();
  // The timer's work besides the network: due labels, then the flush.
  void tick();
  // The keep-alive of the back-end.
  void send_keep_alive();
  // The terminal's new size goes to the server.
  void report_size();
  // Hears every byte the screen receives, before the terminal does.
  void set_screen_listener(std::function<void(std::string_view)> listener) { screen_listener_ = std::move(listener); }

  // --- ScreenSink ------------------------------------------------------------------------
  void terminal_flush(const unsigned char* bytes, std::size_t count) override;

  // --- InputTerminal ---------------------------------------------------------------------
  void terminal_move_cursor(int n) override { terminal_.terminal_move_cursor(n); }
  void terminal_insert_cells(int n) override { terminal_.terminal_insert_cells(n); }
  void paste_clipboard() override;

  // --- ConnectionSink --------------------------------------------------------------------
  TerminalSize terminal_size() override { return {terminal_.cols(), terminal_.rows()}; }
  void connection_opened(std::string_view canonical_host) override;
  void connection_failed(std::string_view text) override;
  void stream_failed(std::string_view text) override;
  void connection_closed() override;
  void fatal_network_error(std::string_view text) override;

 private:
  void go_offline();

  SessionEvents& events_;
  Client client_;
  OfflineConnection offline_{client_.engine()};
  Terminal terminal_;
  SocketLayer sockets_;
  std::unique_ptr<ConnectionBackend> backend_;
  bool opening_ = false;
  // The back-end in use: backend_, or one made elsewhere.
  ConnectionBackend* connection_ = nullptr;
  bool connected_ = false;
  std::function<void(std::string_view)> screen_listener_;
  std::optional<CertificateRefusal> refusal_;
};

}  // namespace zelbar
