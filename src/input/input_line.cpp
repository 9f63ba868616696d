#include "input/input_line.h"

#include <cstdio>
#include <optional>

#include "engine/engine.h"
#include "input/input_terminal.h"

namespace zelbar {

int InputLine::display_width(unsigned char byte) {
  if (byte < 0x20 || byte == 0x7F) return 2;
  if (byte >= 0x80 && byte <= 0x9F) return 4;
  return 1;
}

bool InputLine::utf8() const { return session_uses_utf8(engine_.config()); }

namespace {
bool continuation_byte(unsigned char byte) { return (byte & 0xC0) == 0x80; }
}  // namespace

int InputLine::byte_cells(unsigned char byte) const {
  if (byte >= 0x80 && utf8()) return continuation_byte(byte) ? 0 : 1;
  return display_width(byte);
}

int InputLine::character_before(int end) const {
  int start = end - 1;
  if (utf8()) {
    while (start > 0 && continuation_byte(static_cast<unsigned char>(text_[start]))) --start;
  }
  return end - start;
}

int InputLine::character_after(int start) const {
  int end = start + 1;
  if (utf8()) {
    while (end < length() && continuation_byte(static_cast<unsigned char>(text_[end]))) ++end;
  }
  return end - start;
}

int InputLine::display_cells(std::string_view bytes) const {
  int n = 0;
  for (char c : bytes) n += byte_cells(static_cast<unsigned char>(c));
  return n;
}

int InputLine::cells(int from, int to) const {
  if (to <= from) return 0;
  return display_cells(std::string_view(text_).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
}

namespace {

// The continuation bytes a UTF-8 lead byte announces.
int continuations_after(unsigned char lead) {
  if (lead >= 0xF0) return 3;
  if (lead >= 0xE0) return 2;
  if (lead >= 0xC0) return 1;
  return 0;
}

}  // namespace

void InputLine::write_visible_form(unsigned char byte) {
  char form[8];
  int n = 0;
  if (byte >= 0x80 && utf8()) {
    form[0] = static_cast<char>(byte);  // the terminal decodes the character
    n = 1;
  } else if (byte < 0x20) {
    n = std::snprintf(form, sizeof form, "^%c", byte + 0x40);
  } else if (byte == 0x7F) {
    n = std::snprintf(form, sizeof form, "^?");
  } else if (byte >= 0x80 && byte <= 0x9F) {
    n = std::snprintf(form, sizeof form, "<%02X>", byte);
  } else {
    form[0] = static_cast<char>(byte);
    n = 1;
  }
  engine_.screen_write(form, n);
}

// The echo's own rendition replaces the server's whole (ESC[0 first), so
// a server's underline or background does not carry into typed text. Inside
// a sequence the server has not finished, the echo stays as it is.
void InputLine::open_echo_colour() {
  const std::optional<Rgb>& colour = engine_.config().EchoColour;
  if (echo_coloured_ || !colour || !engine_.screen_rendition().at_rest()) return;
  echo_restore_ = engine_.screen_rendition().restore_sequence();
  char start[32];
  int n = std::snprintf(start, sizeof start, "\x1b[0;38;2;%d;%d;%dm", colour->red, colour->green, colour->blue);
  engine_.screen_write(start, n);
  echo_coloured_ = true;
}

void InputLine::close_echo_colour() {
  utf8_continuations_due_ = 0;
  if (!echo_coloured_) return;
  echo_coloured_ = false;
  engine_.screen_write(echo_restore_);
}

bool InputLine::continues_character(unsigned char byte) const {
  return utf8_continuations_due_ > 0 && continuation_byte(byte) && utf8();
}

void InputLine::echo_char(unsigned char byte) {
  hidden_ = false;
  if (continues_character(byte)) {
    write_visible_form(byte);
    if (--utf8_continuations_due_ == 0) close_echo_colour();
    return;
  }
  close_echo_colour();
  open_echo_colour();
  write_visible_form(byte);
  utf8_continuations_due_ = utf8() ? continuations_after(byte) : 0;
  if (utf8_continuations_due_ == 0) close_echo_colour();
}

void InputLine::echo_text(std::string_view bytes) {
  if (bytes.empty()) return;
  hidden_ = false;
  close_echo_colour();
  open_echo_colour();
  for (char c : bytes) write_visible_form(static_cast<unsigned char>(c));
  close_echo_colour();
}

void InputLine::echo_erase(int n) {
  for (int i = 0; i < n; ++i) engine_.screen_write("\b \b", 3);
}

void InputLine::erase_from(int from) {
  for (int i = length() - 1; i >= from; --i) echo_erase(byte_cells(static_cast<unsigned char>(text_[i])));
}

void InputLine::sync_screen() {
  if (engine_.screen_fill() > 0) engine_.terminal_flush();
}

void InputLine::move_cursor(int n) {
  if (n == 0) return;
  sync_screen();
  if (terminal_) terminal_->terminal_move_cursor(n);
}

void InputLine::insert_cells(int n) {
  if (n == 0) return;
  sync_screen();
  if (terminal_) terminal_->terminal_insert_cells(n);
}

void InputLine::cursor_to_end() {
  move_cursor(cells_after_cursor());
  cursor_offset_ = 0;
}

// A hidden line is not on the screen: the cursor stays where the line
// started, and nothing is erased twice.
void InputLine::hide() {
  close_echo_colour();
  if (hidden_) return;
  move_cursor(cells_after_cursor());
  if (text_.empty()) return;
  erase_from(0);
  unsigned char held = engine_.held_byte();
  if (held != 0 && held != '\r' && held != '\n' && held != '\t') engine_.screen_write("\r\n", 2);
  hidden_ = true;
}

void InputLine::show() {
  if (text_.empty() || !hidden_) return;
  echo_text(text_);
  hidden_ = false;
}

void InputLine::replace(std::string_view text) {
  if (!hidden_) {
    cursor_to_end();
    const int growth = display_cells(text) - cells(0, length());
    if (growth > 0) insert_cells(growth);
    erase_from(0);
  }
  cursor_offset_ = 0;
  text_.assign(text);
  echo_text(text_);
  hidden_ = false;
}

}  // namespace zelbar
