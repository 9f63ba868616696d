#include "engine/engine.h"

#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "defs/engine_error.h"
#include "engine/server_text.h"
#include "engine/substitution.h"

namespace zelbar {

namespace {
constexpr int kForcedFlushKeepsLineFrom = 256;

bool is_line_text_byte(unsigned char c) { return c >= 0x41 && c <= 0x7F; }

bool readable_and_writable(const std::string& path) { return access(path.c_str(), R_OK | W_OK) == 0; }
}  // namespace

Engine::Engine(Platform& platform, const SessionConfig& config)
    : platform_(platform),
      config_(config),
      parser_(strings_),
      variables_(strings_),
      evaluator_(strings_) {}

Engine::~Engine() = default;

void Engine::bind_command(std::string_view name, BoundCommand handler) {
  std::size_t row = command_row(name);
  assert(row < bound_commands_.size() && command_table()[row].handler == kBoundAbove);
  if (row < bound_commands_.size()) bound_commands_[row] = std::move(handler);
}

void Engine::set_connection(ConnectionBackend* connection) {
  connection_ = connection ? connection : &no_connection_;
}

// --- Output ------------------------------------------------------------------------

std::int32_t Engine::screen_write(const char* text, std::int32_t n) {
  if (n == 0) return -1;
  // Copied in runs: a full buffer is interpreted before the next byte goes in.
  // The writer is in the middle of its text (an echo, a redrawn line), so the
  // cursor stays where that text goes on; the flush after it puts the cursor
  // back into the input line once the line is whole again.
  while (n > 0) {
    if (screen_buffer_.full()) terminal_flush(true);
    std::int32_t run = screen_buffer_.append(text, n);
    text += run;
    n -= run;
  }
  return screen_buffer_.fill();
}

void Engine::screen_print(const char* text) { write_message(text); }

// An engine message line ends in CR LF on the screen, whatever its text
// ends in: after a bare LF the next line would start in the middle of a row.
void Engine::write_message(std::string_view text) {
  std::size_t from = 0;
  for (std::size_t lf; (lf = text.find('\n', from)) != std::string_view::npos; from = lf + 1) {
    if (lf > 0 && text[lf - 1] == '\r') {
      screen_write(text.substr(from, lf + 1 - from));
      continue;
    }
    screen_write(text.substr(from, lf - from));
    screen_write("\r\n", 2);
  }
  if (from < text.size()) screen_write(text.substr(from));
}

void Engine::print_message(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vprint_message(format, args);
  va_end(args);
}

void Engine::vprint_message(const char* format, va_list args) {
  char small[512];
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(small, sizeof small, format, args);
  if (n >= 0 && n < static_cast<int>(sizeof small)) {
    write_message(std::string_view(small, static_cast<std::size_t>(n)));
  } else if (n >= 0) {
    std::vector<char> large(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(large.data(), large.size(), format, again);
    write_message(std::string_view(large.data(), static_cast<std::size_t>(n)));
  }
  va_end(again);
}

void Engine::terminal_flush(bool keep_cursor) {
  if (screen_buffer_.fill() == 0) return;
  // Interpreting may write answers that come back into the buffer (and may
  // flush again): the terminal reads a copy, and the buffer is empty for them.
  std::array<unsigned char, ScreenBuffer::kSize> flushing;
  follow_rendition();
  int fill = screen_buffer_.take(flushing);
  rendition_followed_ = 0;
  if (screen_sink_) screen_sink_->terminal_flush(flushing.data(), static_cast<std::size_t>(fill));
  if (!keep_cursor && input_hooks_) input_hooks_->restore_cursor_after_flush();
}

// Followed a buffer at a time, not at every write: most writes are short.
void Engine::follow_rendition() {
  const int fill = screen_buffer_.fill();
  rendition_.feed(reinterpret_cast<const char*>(screen_buffer_.data()) + rendition_followed_,
                  static_cast<std::size_t>(fill - rendition_followed_));
  rendition_followed_ = fill;
}

ScreenRendition& Engine::screen_rendition() {
  follow_rendition();
  return rendition_;
}

void Engine::screen_write_keeping_rendition(std::string_view text) {
  follow_rendition();
  const int before = screen_buffer_.fill();
  screen_write(text);
  // Unless a flush took part of it (the rendition has followed that part
  // and must follow the rest), the text is passed over.
  if (rendition_followed_ == before && screen_buffer_.fill() == before + static_cast<int>(text.size()))
    rendition_followed_ = screen_buffer_.fill();
}

void Engine::hide_input_line() {
  if (input_hooks_) input_hooks_->hide_input_line();
}

void Engine::show_input_line() {
  if (input_hooks_) input_hooks_->show_input_line();
}

void Engine::set_show_buffer(std::string line) {
  show_buffer_ = std::move(line);
  if (input_hooks_) input_hooks_->offer_line(show_buffer_);
}

// --- Input from the server -----------------------------------------------------------

std::int32_t Engine::engine_receive(const char* bytes, std::int32_t n) {
  if (n == 0) return -1;
  last_receive_ms_ = platform_.tick_milliseconds();
  while (n > 0) {
    if (received_.full()) flush_received(false);
    std::int32_t run = received_.append(bytes, n);
    bytes += run;
    n -= run;
  }
  return received_.fill();
}

void Engine::flush_received(bool force) { process_received(force, false); }

void Engine::end_of_record() {
  if (received_.fill() > 0) process_received(true, true);
}

void Engine::receive_tick() {
  if (received_.fill() == 0) return;
  if (platform_.tick_milliseconds() - last_receive_ms_ < config_.LineHoldMs) return;
  process_received(true, true);
}

// release: the unfinished last line is taken as it is (its end has come, or
// has waited long enough); otherwise a forced flush only shows it.
//
// Server text never lands beside the player's typed text: the input line is
// taken off the screen before any server text is processed. A flush that
// keeps an unfinished line back (a long block that stops inside a word, or a
// full buffer) ends right after a line end, so the input line comes back on
// a row of its own there, and is erased in place when the held line follows.
void Engine::process_received(bool force, bool release) {
  // A long block that stops inside a word keeps its unfinished line for the next block.
  if (force && !release && received_.fill() >= kForcedFlushKeepsLineFrom &&
      is_line_text_byte(static_cast<unsigned char>(received_.last())))
    force = false;
  if (!force && received_.fill() == 0) return;
  hide_input_line();
  if (received_.fill() > 0) {
    // Actions see every line whole, however the bytes were cut: an
    // unfinished line that the next chunk may complete is not matched yet.
    const bool hold = force && !release && config_.LineHoldMs > 0;
    int length = hold ? received_.fragment_start() : force ? received_.fill() : received_.complete_lines();
    // A block that ends in CR may have cut a CR LF line end in two: the CR
    // waits for the next block (or the release), or it would end the line
    // once and the LF a second time.
    if (force && !release && !hold && length > 0 && received_.last() == '\r') --length;
    if (length > 0) {
      server_text_.shown_prefix() = std::exchange(held_shown_, 0);
      process_server_text(*this, received_.text(), length);
      received_.consume(length);
    }
    if (hold) show_held_fragment();
  }
  if (force) show_prompt(*this);
  show_input_line();
}

// The unfinished line appears at once (a prompt must not wait); the part
// shown is not shown again when the line is processed.
void Engine::show_held_fragment() {
  int fill = received_.fill();
  // A CR that may begin a CR LF line end waits with the line's matching.
  if (received_.last() == '\r') --fill;
  if (fill <= held_shown_) return;
  print_with_markers(*this, received_.text() + held_shown_, fill - held_shown_, false);
  held_shown_ = fill;
}

// --- Errors ------------------------------------------------------------------------------

void Engine::report_error() { write_message(format_error_report(error())); }

void Engine::report_command_error(const char* command) {
  print_message("#%s: ", command);
  report_error();
}

void Engine::fail_command(const char* command, int error) {
  set_error(error);
  report_command_error(command);
}

// --- What evaluations and definitions ask of the engine -----------------------------

bool Engine::substitute_pattern(DynString& target, const char* pattern) {
  return substitute_vars(*this, target, pattern);
}

bool Engine::announce_new_variables() const { return option(kOptionInfo); }
bool Engine::show_results() const { return option(kOptionDebug); }

std::int32_t Engine::timer_seconds() {
  refresh_engine_now();
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(engine_now_) - static_cast<std::uint32_t>(timer_base_));
}

std::uint32_t Engine::random_seed() {
  return static_cast<std::uint32_t>(platform_.tick_milliseconds()) ^ static_cast<std::uint32_t>(platform_.now_seconds());
}

// --- Start-up and shutdown ---------------------------------------------------------------

void Engine::resolve_definitions_path(const std::string& name) {
  // No name is no file: joined to the data directory it would name the
  // directory itself, which a save cannot replace.
  if (name.empty() || name.find('/') != std::string::npos || definitions_dir_.empty()) {
    definitions_path_ = name;
    return;
  }
  definitions_path_ = definitions_dir_ + name;
  if (!readable_and_writable(definitions_path_) && readable_and_writable(name)) definitions_path_ = name;
}

void Engine::engine_start() {
  init_command_.clear();
  control_.mark_engine_start(platform_);
  definitions_dir_ = config_.WendleDir;
  if (!definitions_dir_.empty() && definitions_dir_.back() != '/') definitions_dir_ += '/';
  parser_.create_work_strings();
  hooks_->load_default_bindings();
  if (!config_.WendleConfig.empty()) {
    resolve_definitions_path(config_.WendleConfig);
    if (!hooks_->load_definitions()) {
      screen_print("#could not read definitions file.\r\n");
    } else if (!init_command_.empty()) {
      std::string command = init_command_;
      run_instruction(*this, command.data(), false, false, true);
    }
  }
  if (announce_to_server_) run_line(*this, "#identify", false);
}

void Engine::engine_shutdown() {
  hooks_->finish_logs();
  if (config_.WendleExit == 1) hooks_->save_definitions();
  platform_.close_main_window();
}

}  // namespace zelbar
