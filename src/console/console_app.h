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
#include "console/display_encoding.h"
#include "console/output_buffer.h"
#include "platform/windowless_platform.h"
#include "console/keystroke_splitter.h"
#include "console/raw_terminal.h"
#include "console/screen_log_tap.h"
#include "console/screen_terminal.h"
#include "console/stdout_screen.h"
#include "console/terminal_editor.h"
#include "console/tty_cursor.h"
#include "console/window_size.h"
#include "client/client.h"
#include "platform/posix_services.h"
#include "platform/termination_signals.h"

namespace zelbar {

class ConsoleApp {
 public:
  ConsoleApp(const CliOptions& options, SessionConfig config);
  ~ConsoleApp();
  ConsoleApp(const ConsoleApp&) = delete;
  ConsoleApp& operator=(const ConsoleApp&) = delete;

  // Connects when a host is configured, then runs until the input ends
  // (offline), the server closes, or "#quit". Returns the exit status.
  int run();

 private:
  static constexpr int kTickMilliseconds = 100;

  static TerminalSize terminal_size_of(const CliOptions& options, const SessionConfig& config);
  // Standard output is a terminal (and no --screen): its size, its
  // encoding and its cursor are followed.
  void choose_encoding();
  void take_the_display();
  void window_size_changed();
  // The connection ended: say so, then keep what the logs hold.
  void finish_after_close();
  void read_standard_input();
  // Standard input on a terminal: raw mode, and every key through the
  // current line discipline.
  void take_the_terminal();
  void type_keystrokes(std::string_view bytes);
  void run_typed_lines();
  void tick();
  bool finished();
  // A termination signal, or standard output gone: the run ends as "#quit"
  // ends it, so nothing is lost.
  void end_as_quit();
  // After each step of the loop: the screen flushed, the terminal's waiting
  // answers delivered (and what they echoed flushed too).
  void end_step();
  void watch_held_output();

  // First: the signals are blocked before any thread starts.
  TerminationSignals signals_;
  CliOptions options_;
  PollLoop loop_;
  WindowlessPlatform platform_;
  // Before the client: whatever it writes while it ends still goes out.
  OutputBuffer out_{STDOUT_FILENO};
  StdoutScreen screen_{out_};
  Client client_;
  ConsoleConnection connection_;
  std::unique_ptr<TerminalEditor> editor_;
  std::unique_ptr<ScreenTerminal> screen_terminal_;  // with --screen
  bool connected_ = false;
  bool input_ended_ = false;
  std::string pending_input_;
  bool interactive_ = false;
  bool output_watched_ = false;  // the loop waits for room in the terminal too
  std::unique_ptr<RawTerminal> raw_terminal_;
  KeystrokeSplitter keystrokes_;
  std::unique_ptr<ScreenLogTap> log_tap_;  // without --screen
  std::unique_ptr<OutputEncoder> encoder_;
  std::unique_ptr<InputDecoder> decoder_;
  std::unique_ptr<TtyCursor> tty_cursor_;
  std::unique_ptr<WindowSizeSignal> window_size_signal_;
};

}  // namespace zelbar
