#include "console/console_app.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "input/user_input.h"

namespace zelbar {

ConsoleApp::ConsoleApp(const CliOptions& options, SessionConfig config)
    : options_(options),
      platform_(loop_),
      client_(platform_, std::move(config)),
      connection_(client_, terminal_size_of(options_, client_.config())) {
  if (options_.screen_columns > 0) {
    screen_terminal_ = std::make_unique<ScreenTerminal>(client_, options_.screen_columns, options_.screen_rows);
    client_.set_screen_sink(screen_terminal_.get());
    client_.input().set_terminal(screen_terminal_.get());
  } else {
    client_.set_screen_sink(&screen_);
  }
  // On a terminal, texts to edit open in the terminal's editor when no
  // program is set; without one, such sessions are cancelled at once.
  interactive_ = isatty(STDIN_FILENO) != 0;
  if (interactive_) {
    // The editor gets the terminal as the user's shell left it.
    auto suspend = [this] {
      if (raw_terminal_) raw_terminal_->suspend();
      if (signals_) signals_->suspend();
    };
    auto resume = [this] {
      if (signals_) signals_->resume();
      if (raw_terminal_) raw_terminal_->resume();
    };
    editor_ = std::make_unique<TerminalEditor>(platform_, suspend, resume);
    client_.edit_sessions().set_default_launcher(editor_.get());
  }
}

TerminalSize ConsoleApp::terminal_size_of(const CliOptions& options, const SessionConfig& config) {
  if (options.screen_columns > 0) return {options.screen_columns, options.screen_rows};
  return {config.TermWidth, config.TermHeight};
}

int ConsoleApp::run() {
  if (!client_.config().HostName.empty()) {
    if (auto error = connection_.open()) {
      std::fprintf(stderr, "%s\n", error->c_str());
      return 1;
    }
    connected_ = true;
  }
  if (interactive_) take_the_terminal();
  client_.start(connected_);
  end_step();
  loop_.watch(STDIN_FILENO, kSocketRead, [this](unsigned) { read_standard_input(); });
  std::int64_t next_tick = platform_.tick_milliseconds() + kTickMilliseconds;
  while (!finished()) {
    std::int64_t now = platform_.tick_milliseconds();
    if (now >= next_tick) {
      tick();
      next_tick = now + kTickMilliseconds;
    }
    loop_.run_once(static_cast<int>(next_tick - now > 0 ? next_tick - now : 0));
    end_step();
  }
  end_step();
  if (screen_terminal_) {
    const std::string text = screen_terminal_->screen_text();
    screen_.terminal_flush(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  }
  return connection_.fatal() ? 1 : 0;
}

void ConsoleApp::take_the_terminal() {
  raw_terminal_ = std::make_unique<RawTerminal>(STDIN_FILENO);
  signals_ = std::make_unique<TerminationSignals>();
  if (signals_->fd() >= 0)
    loop_.watch(signals_->fd(), kSocketRead, [this](unsigned) { terminated_ = signals_->take() || terminated_; });
  // The cursor moves of the input line only make sense on a terminal (with
  // --screen they act on the emulated screen).
  if (isatty(STDOUT_FILENO) && !screen_terminal_) client_.input().set_terminal(&tty_cursor_);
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
    type_keystrokes(std::string_view(buffer, static_cast<std::size_t>(n)));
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

bool ConsoleApp::finished() const {
  if (platform_.quit_requested() || terminated_) return true;
  if (connected_ && connection_.open_ended()) return true;
  // Without a connection there is nothing left to do once the input ends.
  return input_ended_ && !connected_;
}

}  // namespace zelbar
