#include "input/input_line.h"

#include <cstdio>
#include <optional>

#include "charset/code_width.h"
#include "charset/utf8_decoder.h"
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

// The cells the terminal gives UTF-8 text: a character's width, one cell
// for each stretch it shows as U+FFFD, and the visible forms of controls.
// A character still waiting for its last bytes counts as the one cell it
// will take.
int utf8_cells(std::string_view bytes) {
  Utf8Decoder decoder;
  int n = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80 && !decoder.pending()) {
      n += InputLine::display_width(byte);
      ++i;
      continue;
    }
    const Utf8Decoder::Step step = decoder.feed(byte);
    if (step != Utf8Decoder::Step::INVALID_AGAIN) ++i;
    if (step == Utf8Decoder::Step::MORE) continue;
    n += step == Utf8Decoder::Step::CODE ? code_width(decoder.code()) : 1;
  }
  return decoder.pending() ? n + 1 : n;
}

}  // namespace

int InputLine::character_end(int start) const {
  int end = start + 1;
  while (end < length() && utf8_continuation(static_cast<unsigned char>(text_[end]))) ++end;
  return end;
}

int InputLine::character_start(int end) const {
  int start = end - 1;
  while (start > 0 && utf8_continuation(static_cast<unsigned char>(text_[start]))) --start;
  return start;
}

bool InputLine::zero_width_at(int start) const {
  const int end = character_end(start);
  return end - start > 1 &&
         utf8_cells(std::string_view(text_).substr(static_cast<std::size_t>(start),
                                                   static_cast<std::size_t>(end - start))) == 0;
}

// In a UTF-8 session a combining mark goes with the character before it,
// as the terminal keeps them in one cell.
int InputLine::character_before(int end) const {
  if (!utf8()) return 1;
  int start = character_start(end);
  while (start > 0 && zero_width_at(start)) start = character_start(start);
  return end - start;
}

int InputLine::character_after(int start) const {
  if (!utf8()) return 1;
  int end = character_end(start);
  while (end < length() && zero_width_at(end)) end = character_end(end);
  return end - start;
}

int InputLine::display_cells(std::string_view bytes) const {
  if (utf8()) return utf8_cells(bytes);
  int n = 0;
  for (char c : bytes) n += display_width(static_cast<unsigned char>(c));
  return n;
}

int InputLine::cells(int from, int to) const {
  if (to <= from) return 0;
  return display_cells(std::string_view(text_).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
}

void InputLine::append_visible_form(unsigned char byte, std::string& out) const {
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
  out.append(form, static_cast<std::size_t>(n));
}

const std::string& InputLine::echo_colour_sequence(const Rgb& colour) {
  if (!echo_sequence_colour_ || *echo_sequence_colour_ != colour) {
    char start[32];
    int n = std::snprintf(start, sizeof start, "\x1b[0;38;2;%d;%d;%dm", colour.red, colour.green, colour.blue);
    echo_sequence_.assign(start, static_cast<std::size_t>(n));
    echo_sequence_colour_ = colour;
  }
  return echo_sequence_;
}

// The echo's own rendition replaces the server's whole (ESC[0 first), so
// a server's underline or background does not carry into typed text; the
// server's is written back after it. Inside a sequence the server has not
// finished, the echo stays as it is.
void InputLine::echo_text(std::string_view bytes) {
  if (bytes.empty()) return;
  hidden_ = false;
  std::string echo;
  const std::optional<Rgb>& colour = engine_.config().EchoColour;
  ScreenRendition& rendition = engine_.screen_rendition();
  const bool coloured = colour && rendition.at_rest();
  if (coloured) echo = echo_colour_sequence(*colour);
  for (char c : bytes) append_visible_form(static_cast<unsigned char>(c), echo);
  if (!coloured) {
    engine_.screen_write(echo);
    return;
  }
  echo += rendition.restore_sequence();
  engine_.screen_write_keeping_rendition(echo);
}

void InputLine::echo_erase(int n) {
  for (int i = 0; i < n; ++i) engine_.screen_write("\b \b", 3);
}

void InputLine::erase_from(int from) {
  for (int end = length(); end > from;) {
    const int start = end - character_before(end);
    echo_erase(cells(start, end));
    end = start;
  }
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
// started, and nothing is erased twice. The engine draws the line only where
// server text may continue (after a line end, or beside a shown unfinished
// line), so erasing it in place leaves the cursor where that text goes.
void InputLine::hide() {
  if (hidden_) return;
  move_cursor(cells_after_cursor());
  if (text_.empty()) return;
  erase_from(0);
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
    // From "abc" to "hello" the growth is 2: two cells are inserted at the end, then three are
    // erased and five echoed.
    const int growth = display_cells(text) - cells(0, length());
    if (growth > 0) insert_cells(growth);
    // This measures the old text, so it must come before the assign.
    erase_from(0);
  }
  cursor_offset_ = 0;
  text_.assign(text);
  echo_text(text_);
  hidden_ = false;
}

}  // namespace zelbar
