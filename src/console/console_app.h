// The running zelbar-cli: a Client on the console platform, served by one
// poll() loop that reads standard input, watches the connection and ticks
// every 100 ms.
#pragma once

#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>

#include "console/cli_options.h"
#include "console/console_connection.h"
#include "platform/windowless_platform.h"
#include "console/keystroke_splitter.h"
#include "console/raw_terminal.h"
#include "console/screen_terminal.h"
#include "console/stdout_screen.h"
#include "console/terminal_editor.h"
#include "console/tty_cursor.h"
#include "client/client.h"
#include "platform/posix_services.h"

namespace zelbar {

class ConsoleApp {
 public:
  ConsoleApp(const CliOptions& options, SessionConfig config);
  ConsoleApp(const ConsoleApp&) = delete;
  ConsoleApp& operator=(const ConsoleApp&) = delete;

  // Connects when a host is configured, then runs until the input ends
  // (offline), the server closes, or "#quit". Returns the exit status.
  int run();

 private:
  static constexpr int kTickMilliseconds = 100;

  static TerminalSize terminal_size_of(const CliOptions& options, const SessionConfig& config);
  void read_standard_input();
  // Standard input on a terminal: raw mode, and every key through the
  // current line discipline.
  void take_the_terminal();
  void type_keystrokes(std::string_view bytes);
  void run_typed_lines();
  void tick();
  void end_step();
  bool finished() const;

  CliOptions options_;
  PollLoop loop_;
  WindowlessPlatform platform_;
  StdoutScreen screen_;
  Client client_;
  ConsoleConnection connection_;
  std::unique_ptr<TerminalEditor> editor_;
  std::unique_ptr<ScreenTerminal> screen_terminal_;  // with --screen
  bool connected_ = false;
  bool input_ended_ = false;
  std::string pending_input_;
  bool interactive_ = false;
  bool terminated_ = false;
  std::unique_ptr<RawTerminal> raw_terminal_;
  std::unique_ptr<TerminationSignals> signals_;
  KeystrokeSplitter keystrokes_;
  TtyCursor tty_cursor_{STDOUT_FILENO};
};

}  // namespace zelbar
