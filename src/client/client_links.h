// How a client's terminal and connection reach its engine. Both front ends
// use these; each adds only what is its own (where the screen goes, what a
// closed connection means to it).
#pragma once

#include <cstddef>
#include <string_view>

#include "client/client.h"
#include "links/connection_sink.h"
#include "links/terminal_host.h"

namespace zelbar {

// The terminal's answers and pasted text go through the current line
// discipline; its displayed text goes to the capture and movie logs.
class ClientTerminalLink : public TerminalHost {
 public:
  explicit ClientTerminalLink(Client& client) : link_client_(client) {}

  void send_typed(const unsigned char* bytes, std::size_t count) override;
  void log_screen_text(const unsigned char* bytes, std::size_t count, bool line_end) override;
  bool screen_text_wanted() override;
  void terminal_width_changed(int columns) override;
  void select_passthrough_discipline(bool passthrough) override;

 private:
  Client& link_client_;
};

// Server data into the engine, remote-editing messages to the edit
// sessions, the echo negotiation to the line disciplines.
class ClientConnectionLink : public ConnectionSink {
 public:
  explicit ClientConnectionLink(Client& client) : link_client_(client) {}

  void engine_receive(const char* bytes, int count) override;
  void flush_received() override;
  void end_of_record() override;
  void screen_write(const char* bytes, int count) override;
  void start_edit_session(const char* message, int count, bool is_view) override;
  void gmcp_received(std::string_view name, std::string_view body) override;
  void mssp_received(const MsspTable& table) override;
  void select_configured_discipline() override;
  void select_discipline(LineDisciplineKind kind) override;
  void connection_message(std::string_view text) override;
  // Shown as "#warning: TEXT" while the debug option is on.
  void protocol_warning(std::string_view text) override;
  void character_set_chosen(std::string_view name) override;

 private:
  Client& link_client_;
};

}  // namespace zelbar
