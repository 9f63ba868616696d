#include "engine/engine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "defs/engine_error.h"
#include "deffile/definitions_file.h"
#include "defs/key_binding_commands.h"
#include "engine/server_text.h"
#include "input/user_input.h"
#include "logs/logs.h"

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
      evaluator_(strings_),
      input_(std::make_unique<UserInput>(*this)) {
  input_hooks_ = input_.get();
}

Engine::~Engine() = default;

void Engine::set_connection(ConnectionBackend* connection) {
  connection_ = connection ? connection : &no_connection_;
}

// --- Output ------------------------------------------------------------------------

std::int32_t Engine::screen_write(const char* text, std::int32_t n) {
  if (n == 0) return -1;
  // Copied in runs: a full buffer is interpreted before the next byte goes in.
  while (n > 0) {
    if (screen_fill_ == kScreenBufferSize) terminal_flush();
    std::int32_t run = std::min(n, kScreenBufferSize - screen_fill_);
    std::memcpy(screen_buffer_.data() + screen_fill_, text, static_cast<std::size_t>(run));
    screen_fill_ += run;
    text += run;
    n -= run;
  }
  return screen_fill_;
}

void Engine::screen_print(const char* text) {
  screen_write(text, static_cast<std::int32_t>(std::strlen(text)));
}

void Engine::print_message(const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) return;
  if (n < static_cast<int>(sizeof small)) {
    screen_write(small, n);
    return;
  }
  std::vector<char> large(static_cast<std::size_t>(n) + 1);
  va_start(args, format);
  std::vsnprintf(large.data(), large.size(), format, args);
  va_end(args);
  screen_write(large.data(), n);
}

void Engine::terminal_flush(bool keep_cursor) {
  int fill = screen_fill_;
  if (fill == 0) return;
  // Interpreting may write answers that come back into the buffer (and may
  // flush again): the terminal reads a copy, and the buffer is empty for them.
  std::array<unsigned char, kScreenBufferSize> flushing;
  std::memcpy(flushing.data(), screen_buffer_.data(), static_cast<std::size_t>(fill));
  screen_fill_ = 0;
  if (screen_sink_) screen_sink_->terminal_flush(flushing.data(), static_cast<std::size_t>(fill));
  if (!keep_cursor && input_hooks_) input_hooks_->restore_cursor_after_flush();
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
  while (n > 0) {
    if (received_fill_ == kReceiveBufferSize) flush_received(false);
    std::int32_t run = std::min(n, kReceiveBufferSize - received_fill_);
    std::memcpy(received_.data() + received_fill_, bytes, static_cast<std::size_t>(run));
    received_fill_ += run;
    bytes += run;
    n -= run;
  }
  return received_fill_;
}

void Engine::flush_received(bool force) {
  if (force) {
    unsigned char last = received_fill_ > 0 ? static_cast<unsigned char>(received_[received_fill_ - 1]) : 0;
    // A long block that stops inside a word keeps its unfinished line for the next block.
    if (received_fill_ >= kForcedFlushKeepsLineFrom && is_line_text_byte(last))
      force = false;
    else
      hide_input_line();
  }
  if (received_fill_ > 0) {
    int length = received_fill_;
    if (!force) {
      for (int i = received_fill_ - 1; i >= 0; --i)
        if (received_[i] == '\n') {
          length = i + 1;
          break;
        }
    }
    received_[received_fill_] = 0;
    process_server_text(*this, received_.data(), length);
    held_byte_ = static_cast<unsigned char>(received_[length]);
    int rest = received_fill_ - length;
    std::memmove(received_.data(), received_.data() + length, static_cast<std::size_t>(rest));
    received_fill_ = rest;
  }
  if (force) {
    show_prompt(*this);
    show_input_line();
  }
}

// --- Errors ------------------------------------------------------------------------------

void Engine::report_error() { screen_write(format_error_report(engine_error())); }

void Engine::report_command_error(const char* command) {
  print_message("#%s: ", command);
  report_error();
}

void Engine::fail_command(const char* command, int error) {
  engine_error() = error;
  report_command_error(command);
}

// --- Start-up and shutdown ---------------------------------------------------------------

void Engine::resolve_definitions_path(const std::string& name) {
  if (name.find('/') != std::string::npos || definitions_dir_.empty()) {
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
  load_default_bindings(*this);
  if (!config_.WendleConfig.empty()) {
    resolve_definitions_path(config_.WendleConfig);
    if (load_definitions(*this, true) < 0) {
      screen_print("#could not read definitions file.\r\n");
    } else if (!init_command_.empty()) {
      std::string command = init_command_;
      run_instruction(*this, command.data(), false, false, true);
    }
  }
  if (announce_to_server_) run_line(*this, "#identify", false);
}

void Engine::engine_shutdown() {
  finish_logs(*this);
  if (config_.WendleExit == 1) save_definitions(*this);
  platform_.close_main_window();
}

}  // namespace zelbar
