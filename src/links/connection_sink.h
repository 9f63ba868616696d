// Everything the connection layer calls outward: the engine's receive path,
// remote editing, the line disciplines, the terminal's size, and the window's
// reactions to a closed connection and to fatal network errors. The client
// implements it; tests record it.
#pragma once

#include <string_view>

namespace zelbar {

enum class LineDisciplineKind { Local, PassThrough };

struct TerminalSize {
  int columns = 80;
  int rows = 24;
};

class ConnectionSink {
 public:
  virtual ~ConnectionSink() = default;

  // Server data for the engine (Telnet mode): a run of data bytes, exactly
  // as if each were handed over by a call of its own.
  virtual void engine_receive(const char* bytes, int count) = 0;
  // The end of a received chunk: the engine processes what it holds, the
  // unfinished last line included (a forced flush).
  virtual void flush_received() = 0;
  // IAC GA or IAC EOR: the server's unfinished last line is complete (a prompt).
  virtual void end_of_record() {}
  // Server data straight to the terminal, bypassing the engine (raw mode).
  virtual void screen_write(const char* bytes, int count) = 0;

  // A complete remote-editing message: count bytes ending in the LF the
  // client adds; is_view distinguishes a text to read from one to edit.
  virtual void start_edit_session(const char* message, int count, bool is_view) = 0;

  // The back-end has finished its start-up: the configured discipline
  // becomes current.
  virtual void select_configured_discipline() = 0;
  // The server's echo negotiation chose a discipline.
  virtual void select_discipline(LineDisciplineKind kind) = 0;

  virtual TerminalSize terminal_size() = 0;

  // The server closed the connection; the back-end has no connection now.
  virtual void connection_closed() = 0;
  // An error after the connection was up. The front end shows the text and
  // ends the program; when this returns (in tests) the layer stops the
  // operation that failed.
  virtual void fatal_network_error(std::string_view text) = 0;
};

}  // namespace zelbar
