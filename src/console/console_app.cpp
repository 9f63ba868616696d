#include "console/console_app.h"

#include <langinfo.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "input/user_input.h"
#include "logs/logs.h"

namespace zelbar {

namespace {

bool same_terminal(int a, int b) {
  struct stat sa {}, sb {};
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev && sa.st_ino == sb.st_ino;
}

}  // namespace

ConsoleApp::ConsoleApp(const CliOptions& options, SessionConfig config)
    : options_(options),
      platform_(loop_),
      client_(platform_, std::move(config)),
      connection_(client_, terminal_size_of(options_, client_.config())) {
  choose_encoding();
  // A box on standard error comes after the text shown before it.
  platform_.set_before_message_box([this] { out_.flush(); });
  if (options_.screen_columns > 0) {
    screen_terminal_ = std::make_unique<ScreenTerminal>(client_, options_.screen_columns, options_.screen_rows);
    client_.set_screen_sink(screen_terminal_.get());
    client_.input().set_terminal(screen_terminal_.get());
  } else {
    client_.set_screen_sink(&screen_);
    log_tap_ = std::make_unique<ScreenLogTap>(client_);
    screen_.set_log_tap(log_tap_.get());
    if (isatty(STDOUT_FILENO)) take_the_display();
  }
  // On a terminal, texts to edit open in the terminal's editor when no
  // program is set; without one, such sessions are cancelled at once.
  interactive_ = isatty(STDIN_FILENO) != 0;
  if (interactive_) {
    // The editor gets the terminal as the user's shell left it.
    auto suspend = [this] {
      out_.flush();
      if (raw_terminal_) raw_terminal_->suspend();
      signals_.suspend();
      if (window_size_signal_) window_size_signal_->suspend();
    };
    auto resume = [this] {
      if (window_size_signal_) window_size_signal_->resume();
      signals_.resume();
      if (raw_terminal_) raw_terminal_->resume();
      // The window may have changed while the editor had it.
      if (tty_cursor_) window_size_changed();
    };
    editor_ = std::make_unique<TerminalEditor>(platform_, suspend, resume);
    client_.edit_sessions().set_default_launcher(editor_.get());
  }
}

ConsoleApp::~ConsoleApp() {
  client_.flush_screen();
  client_.input().set_terminal(nullptr);
  screen_.set_log_tap(nullptr);
  screen_.set_tty(nullptr);
  out_.flush();
}

TerminalSize ConsoleApp::terminal_size_of(const CliOptions& options, const SessionConfig& config) {
  if (options.screen_columns > 0) return {options.screen_columns, options.screen_rows};
  if (auto size = terminal_window_size(STDOUT_FILENO)) return *size;
  return {config.TermWidth, config.TermHeight};
}

// A terminal on either side speaks the locale's encoding: what it shows is
// converted to it, what is typed on it from it.
void ConsoleApp::choose_encoding() {
  const bool typed_on_terminal = isatty(STDIN_FILENO) != 0;
  const bool shown_on_terminal = isatty(STDOUT_FILENO) != 0;
  const std::string charset = session_charset(client_.config());
  const std::string codeset = nl_langinfo(CODESET);
  if (!conversion_needed(charset, codeset)) return;
  if (shown_on_terminal) encoder_ = OutputEncoder::make(charset, codeset);
  if (typed_on_terminal) decoder_ = InputDecoder::make(codeset, charset);
}

void ConsoleApp::take_the_display() {
  termios settings{};
  bool newline_returns = tcgetattr(STDOUT_FILENO, &settings) != 0 ||
                         ((settings.c_oflag & OPOST) != 0 && (settings.c_oflag & ONLCR) != 0);
  const TerminalSize size = connection_.terminal_size();
  tty_cursor_ = std::make_unique<TtyCursor>(out_, size.columns, newline_returns, encoder_.get());
  // A session that became UTF-8 (Telnet CHARSET) is shown as it comes: a
  // UTF-8 terminal shows it as it is, no 8-bit table could do better.
  tty_cursor_->set_unconverted_while([this] { return session_uses_utf8(client_.config()); });
  screen_.set_tty(tty_cursor_.get());
  out_.write_without_waiting();
  client_.engine().set_terminal_width(size.columns);
  window_size_signal_ = std::make_unique<WindowSizeSignal>();
  if (window_size_signal_->fd() >= 0)
    loop_.watch(window_size_signal_->fd(), kSocketRead, [this](unsigned) {
      if (window_size_signal_->take()) window_size_changed();
    });
}

// The engine's width, the cursor's rows and the server (NAWS) follow the window.
void ConsoleApp::window_size_changed() {
  auto size = terminal_window_size(STDOUT_FILENO);
  if (!size) return;
  TerminalSize old = connection_.terminal_size();
  if (size->columns == old.columns && size->rows == old.rows) return;
  client_.flush_screen();
  tty_cursor_->set_columns(size->columns);
  client_.engine().set_terminal_width(size->columns);
  connection_.resize(*size);
}

void ConsoleApp::finish_after_close() {
  client_.engine().hide_input_line();
  client_.engine().screen_print(connection_.closing_message().c_str());
  client_.flush_screen();
  finish_logs(client_.logs());
}

int ConsoleApp::run() {
  if (!client_.config().HostName.empty()) {
    if (auto error = connection_.open()) {
      std::fprintf(stderr, "%s\n", error->c_str());
      return 1;
    }
    // The "#connecting" lines appear while the opening goes on; Ctrl+C
    // (or another ending signal) cancels it.
    if (signals_.fd() >= 0)
      loop_.watch(signals_.fd(), kSocketRead, [this](unsigned) {
        if (signals_.take()) connection_.cancel_opening();
      });
    while (connection_.opening()) {
      loop_.run_once(kTickMilliseconds);
      connection_.tick();
      client_.flush_screen();
      out_.flush();
    }
    if (signals_.fd() >= 0) loop_.unwatch(signals_.fd());
    out_.flush();
    if (connection_.open_error()) {
      std::fprintf(stderr, "%s\n", connection_.open_error()->c_str());
      return 1;
    }
    connected_ = true;
  }
  if (interactive_) take_the_terminal();
  client_.start(connected_);
  end_step();
  if (signals_.fd() >= 0)
    loop_.watch(signals_.fd(), kSocketRead, [this](unsigned) {
      if (signals_.take()) end_as_quit();
    });
  loop_.watch(STDIN_FILENO, kSocketRead, [this](unsigned) { read_standard_input(); });
  std::int64_t next_tick = platform_.tick_milliseconds() + kTickMilliseconds;
  while (!finished()) {
    std::int64_t now = platform_.tick_milliseconds();
    if (now >= next_tick) {
      tick();
      next_tick = now + kTickMilliseconds;
    }
    // Everything written so far goes out before the loop waits, or as soon
    // as the terminal has room for it.
    out_.send_ready();
    watch_held_output();
    loop_.run_once(static_cast<int>(next_tick - now > 0 ? next_tick - now : 0));
    end_step();
    if (out_.gone()) end_as_quit();
  }
  end_step();
  if (output_watched_) loop_.unwatch(out_.fd());
  output_watched_ = false;
  if (connected_ && connection_.open_ended()) finish_after_close();
  out_.flush();
  raw_terminal_.reset();  // what follows is written as to any terminal
  if (screen_terminal_) {
    // The emulator's screen is printed in UTF-8 (with its colours as SGR when asked).
    out_.append(screen_terminal_->screen_text(options_.screen_sgr));
  }
  out_.flush();
  return connection_.stream_broken() ? 1 : 0;
}

void ConsoleApp::take_the_terminal() {
  // Onto the same terminal, the cursor keeping returns the carriage itself.
  const bool own_output = tty_cursor_ && same_terminal(STDIN_FILENO, STDOUT_FILENO);
  raw_terminal_ = std::make_unique<RawTerminal>(STDIN_FILENO, own_output);
  // The cursor moves of the input line only make sense on a terminal (with
  // --screen they act on the emulated screen).
  if (tty_cursor_) client_.input().set_terminal(tty_cursor_.get());
  // Without a back-end nobody selects the discipline at the end of its start-up.
  if (!connected_) client_.input().select_configured_discipline();
}

void ConsoleApp::type_keystrokes(std::string_view bytes) {
  for (const std::string& key : keystrokes_.feed(bytes)) {
    if (platform_.quit_requested()) return;
    client_.input().discipline_input(key);
    end_step();
  }
}

// Standard input that is not a terminal: every line runs as a typed line.
void ConsoleApp::read_standard_input() {
  char buffer[4096];
  ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n > 0 && interactive_) {
    std::string_view typed(buffer, static_cast<std::size_t>(n));
    if (decoder_ && !session_uses_utf8(client_.config())) {
      const std::string decoded = decoder_->decode(typed);
      type_keystrokes(decoded);
    } else {
      type_keystrokes(typed);
    }
    return;
  }
  if (n <= 0) {
    input_ended_ = true;
    loop_.unwatch(STDIN_FILENO);
    if (!pending_input_.empty()) pending_input_ += '\n';
  } else {
    pending_input_.append(buffer, static_cast<std::size_t>(n));
  }
  run_typed_lines();
}

void ConsoleApp::run_typed_lines() {
  std::size_t start = 0, end;
  while (!platform_.quit_requested() && (end = pending_input_.find('\n', start)) != std::string::npos) {
    std::string line = pending_input_.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    client_.submit_line(line);
    end_step();
  }
  pending_input_.erase(0, start);
}

// An escape sequence still unfinished after a tick was the Escape key.
void ConsoleApp::tick() {
  client_.tick();
  if (!keystrokes_.holding()) return;
  client_.input().discipline_input(keystrokes_.expire());
  end_step();
}

// Everything the step wrote goes to the screen; then the terminal's answers
// are typed, now that nothing is being walked, and their echo shown.
void ConsoleApp::end_step() {
  client_.flush_screen();
  if (!screen_terminal_) return;
  screen_terminal_->deliver_answers();
  client_.flush_screen();
}

// While the terminal has not taken all the text yet, the loop also waits
// for room in it, and socket data is still read and formatted meanwhile.
void ConsoleApp::watch_held_output() {
  const bool held = out_.pending() > 0 && !out_.gone();
  if (held == output_watched_) return;
  output_watched_ = held;
  if (held)
    loop_.watch(out_.fd(), kSocketWrite, [this](unsigned) { out_.send_ready(); });
  else
    loop_.unwatch(out_.fd());
}

void ConsoleApp::end_as_quit() {
  if (!platform_.quit_requested()) client_.engine().engine_shutdown();
}

bool ConsoleApp::finished() {
  if (platform_.quit_requested()) return true;
  if (connected_ && connection_.open_ended()) return true;
  // Without a connection there is nothing left to do once the input ends
  // and the programs it started have given their output.
  return input_ended_ && !connected_ && !client_.engine().programs().running();
}

}  // namespace zelbar
