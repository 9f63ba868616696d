#include "client_fuzz_driver.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/client.h"
#include "client/client_links.h"
#include "input/input_terminal.h"
#include "net/telnet_protocol.h"
#include "support/recording_platform.h"
#include "terminal/terminal.h"

namespace zelbar {
namespace {

// The screen as zelbar-cli --screen has it: the engine's output through
// the emulator, whose answers go back through the input line.
class FuzzScreen : public ScreenSink, public ClientTerminalLink, public InputTerminal {
 public:
  FuzzScreen(Client& client, int columns, int rows)
      : ClientTerminalLink(client), terminal_(client.platform(), client.config(), *this) {
    terminal_.terminal_init();
    terminal_.terminal_resize(rows, columns, 50);
  }
  void terminal_flush(const unsigned char* bytes, std::size_t count) override { terminal_.terminal_flush(bytes, count); }
  void terminal_move_cursor(int n) override { terminal_.terminal_move_cursor(n); }
  void terminal_insert_cells(int n) override { terminal_.terminal_insert_cells(n); }
  void paste_clipboard() override { terminal_.paste_clipboard(); }
  Terminal& terminal() { return terminal_; }

 private:
  Terminal terminal_;
};

// Takes every send and goes nowhere.
class Discard : public NoConnection {};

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

// Typed keys never hold "#": no command may reach files or programs.
std::string keys_of(const std::uint8_t* bytes, std::size_t count) {
  std::string keys(reinterpret_cast<const char*>(bytes), count);
  std::replace(keys.begin(), keys.end(), '#', '*');
  return keys;
}

}  // namespace

std::string drive_client(const std::uint8_t* data, std::size_t size) {
  testing::RecordingPlatform platform;
  platform.clipboard = std::string("pasted\rtext\r", 12);
  SessionConfig config;
  config.WendleConfig.clear();
  config.WendleExit = 0;
  config.WendleDir.clear();
  config.WendleTmp = "/tmp/";
  config.WendleEditor = "editor";
  config.WendlePager = "pager";
  Client client(platform, config);
  FuzzScreen screen(client, 40, 12);
  client.set_screen_sink(&screen);
  client.input().set_terminal(&screen);
  Discard connection;
  client.set_connection(&connection);
  client.start(false);
  for (const char* line : {"#action >r rabbit=say hop", "#action >w &1 waves=say $1|#showme {$1 waved}",
                           "#mark orc=red", "#prompt >hp ^HP:=#isprompt (6)", "#option -echo"})
    client.type_line(line);
  client.input().select_local_discipline();
  FuzzConnectionLink link(client);
  TelnetProtocol telnet(client.config(), link, [](const char*, std::size_t) {});
  Terminal& terminal = screen.terminal();
  std::size_t at = 0;
  int step = 0;
  while (at < size) {
    ++step;
    const std::uint8_t op = data[at++];
    const std::size_t n = std::min<std::size_t>(1 + op % 32, size - at);
    if (op < 0xC0) {
      telnet.receive(reinterpret_cast<const char*>(data + at), n);
      at += n;
    } else if (op < 0xF0) {
      client.input().discipline_input(keys_of(data + at, n));
      at += n;
    } else if (op < 0xF8) {
      platform.ticks += 20 * (op - 0xEF) * 5;
      platform.now += 1;
      client.tick();
      terminal.terminal_paste_step();
    } else if (op < 0xFC) {
      // The editor of the oldest open session ends.
      for (auto& [id, program] : platform.programs)
        if (program.on_exit) {
          platform.finish_program(id);
          break;
        }
      platform.run_posted();
    } else {
      terminal.terminal_resize(1 + op % 4 * 6, 10 + op % 3 * 30, 50);
    }
    // The end of the step, as the front ends have it.
    client.flush_screen();
    terminal.terminal_deliver_answers();
    client.flush_screen();
    if (!terminal.invariants_hold()) return "invariants broken at step " + std::to_string(step);
  }
  telnet.end_of_stream();
  // Every editor ends, so no temporary file stays behind.
  std::vector<ProgramId> started;
  for (auto& [id, program] : platform.programs) started.push_back(id);
  for (ProgramId id : started) platform.finish_program(id);
  platform.run_posted();
  platform.ticks += 5000;
  client.tick();
  client.flush_screen();
  return {};
}

}  // namespace zelbar
