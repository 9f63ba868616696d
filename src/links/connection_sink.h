// Everything the connection layer calls outward: the engine's receive path,
// remote editing, the line disciplines, the terminal's size, and the window's
// reactions to a closed connection and to fatal network errors. The client
// implements it; tests record it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

  // A GMCP message with valid JSON: name as the server wrote it
  // ("Char.Vitals"), body the JSON text (empty when it had none).
  virtual void gmcp_received(std::string_view name, std::string_view body) = 0;
  // The server's MSSP table, variables in the order sent (a variable with
  // several values comes once per value).
  using MsspTable = std::vector<std::pair<std::string, std::string>>;
  virtual void mssp_received(const MsspTable& table) = 0;

  // The back-end has finished its start-up: the configured discipline
  // becomes current.
  virtual void select_configured_discipline() = 0;
  // The server's echo negotiation chose a discipline.
  virtual void select_discipline(LineDisciplineKind kind) = 0;

  virtual TerminalSize terminal_size() = 0;

  // A line for the screen from the connection layer, as the engine shows
  // its own messages ("#connecting to ...\r\n"); it ends in CR LF.
  virtual void connection_message(std::string_view text) = 0;
  // A protocol anomaly the layer has dealt with (an over-long
  // subnegotiation, a start of compression nobody agreed to): shown only
  // when the user asked for debugging output.
  virtual void protocol_warning(std::string_view text) = 0;

  // The opening that ConnectionBackend::open started has finished: the
  // connection is up (canonical_host is the name the lookup reported) ...
  virtual void connection_opened(std::string_view canonical_host) = 0;
  // ... or it could not be made; text is the reason.
  virtual void connection_failed(std::string_view text) = 0;
  // The received stream could not be read (a corrupt compressed stream):
  // the layer has closed the connection, text says why.
  virtual void stream_failed(std::string_view text) = 0;
  // Telnet CHARSET agreed on a set ("UTF-8" or "Latin-1") for this connection.
  virtual void character_set_chosen(std::string_view name) = 0;

  // The server closed the connection; the back-end has no connection now.
  virtual void connection_closed() = 0;
  // An error after the connection was up. The front end shows the text and
  // ends the program; when this returns (in tests) the layer stops the
  // operation that failed.
  virtual void fatal_network_error(std::string_view text) = 0;
};

}  // namespace zelbar
