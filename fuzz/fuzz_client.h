// One whole client as the fuzz drivers set it up: the recording platform,
// a screen like zelbar-cli --screen (the emulator's answers go back through
// the input line), a connection that takes every send, Telnet in front, and
// a few definitions loaded.
#pragma once

#include <string>
#include <string_view>

#include "client/client.h"
#include "client/client_links.h"
#include "input/input_terminal.h"
#include "net/telnet_protocol.h"
#include "support/recording_platform.h"
#include "terminal/terminal.h"

namespace zelbar {

class FuzzScreen : public ScreenSink, public ClientTerminalLink, public InputTerminal {
 public:
  FuzzScreen(Client& client, int columns, int rows);
  void terminal_flush(const unsigned char* bytes, std::size_t count) override { terminal_.terminal_flush(bytes, count); }
  void terminal_move_cursor(int n) override { terminal_.terminal_move_cursor(n); }
  void terminal_insert_cells(int n) override { terminal_.terminal_insert_cells(n); }
  void paste_clipboard() override { terminal_.paste_clipboard(); }
  Terminal& terminal() { return terminal_; }

 private:
  Terminal terminal_;
};

// What each front end adds to the link: the size, and the end of the connection.
class FuzzConnectionLink : public ClientConnectionLink {
 public:
  using ClientConnectionLink::ClientConnectionLink;
  TerminalSize terminal_size() override { return {40, 12}; }
  void connection_opened(std::string_view) override {}
  void connection_failed(std::string_view) override {}
  void stream_failed(std::string_view) override {}
  void connection_closed() override {}
  void fatal_network_error(std::string_view) override {}
};

// Takes every send and goes nowhere.
class DiscardConnection : public NoConnection {};

// Editors and pagers are programs of the recording platform; nothing a
// driver does reaches real files but the edit sessions' temporary ones.
SessionConfig fuzz_session_config();

class FuzzClient {
 public:
  FuzzClient();
  testing::RecordingPlatform platform;
  Client client{platform, fuzz_session_config()};
  FuzzScreen screen{client, 40, 12};
  DiscardConnection connection;
  FuzzConnectionLink link{client};
  TelnetProtocol telnet{client.config(), link, [](const char*, std::size_t) {}};

  Terminal& terminal() { return screen.terminal(); }
  // The end of a step, as the front ends have it: flush, then the
  // terminal's waiting answers, then flush again.
  void end_step();
  // The editor of the oldest open session ends.
  void finish_oldest_program();
  // Every editor ends, so no temporary file stays behind.
  void finish_everything();
};

}  // namespace zelbar
