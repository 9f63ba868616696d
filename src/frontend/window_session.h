// One session of the window, without the window: the client, its terminal
// and its connection wired together. The window feeds it keystrokes, pointer
// events and loop ticks, and learns of the connection's end through
// SessionEvents. Qt-free, so tests drive it with the recording platform.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/client.h"
#include "client/client_links.h"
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
  bool opening() const { return opening_; }
  bool connected() const { return connected_; }
  // The engine's start-up: bindings, definitions, the init command.
  void start_engine();

  // Bytes from the keyboard, through the current line discipline.
  void discipline_input(std::string_view bytes);
  // The idle work: buffered output interpreted, the screen refreshed.
  void flush_and_refresh();
  // The engine's waiting screen bytes into the terminal, nothing painted.
  void flush_screen();
  // The timer's work besides the network: due labels, then the flush.
  void tick();
  // The keep-alive of the back-end.
  void send_keep_alive();
  // The terminal's new size goes to the server.
  void report_size();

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
  SessionEvents& events_;
  Client client_;
  Terminal terminal_;
  SocketLayer sockets_;
  std::unique_ptr<ConnectionBackend> backend_;
  bool opening_ = false;
  bool connected_ = false;
};

}  // namespace zelbar
