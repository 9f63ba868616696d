#include "input/local_discipline.h"

#include "charset/utf8_decoder.h"
#include "defs/key_bindings.h"
#include "engine/engine.h"
#include "engine/parser.h"
#include "input/history.h"
#include "input/input_line.h"
#include "input/key_binding_commands.h"
#include "input/key_dispatch.h"
#include "input/user_input.h"
#include "links/connection_backend.h"

namespace zelbar {

namespace {

constexpr unsigned char kEsc = 0x1B;

bool is_space_character(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// A leading backslash stays single. With ';' as separator, a\b becomes a\\b, a\;b stays as it is,
// and a backslash at the very end is doubled.
std::string double_typed_backslashes(std::string_view line, char separator) {
  if (line.empty() || line[0] == '#') return std::string(line);
  std::string text;
  text.reserve(line.size() * 2);
  text += line[0];
  for (std::size_t i = 1; i < line.size(); ++i) {
    text += line[i];
    if (line[i] == '\\' && (i + 1 == line.size() || line[i + 1] != separator)) text += '\\';
  }
  return text;
}

LocalDiscipline::LocalDiscipline(Engine& engine, UserInput& input)
    : engine_(engine), input_(input), line_(input.line()) {}

void LocalDiscipline::discipline_input(const char* bytes, int count) {
  if (count <= 0) return;
  // A key that does not go on with a character left unfinished puts it in
  // the line as it came.
  if (!pending_character_.empty() && !utf8_continuation(static_cast<unsigned char>(bytes[0])))
    insert_pending_character();
  if (input_.bindings().capture() != KeyCapture::None) {
    capture_key(input_, std::string_view(bytes, static_cast<std::size_t>(count)));
    return;
  }
  refused_ = false;
  // A line taken off the screen (by a key's command) comes back before it is edited.
  if (line_.hidden() && line_.length() > 0) {
    line_.show();
    line_.sync_screen();
  }
  if (static_cast<unsigned char>(bytes[0]) == kEsc && count >= 2) {
    escape_sequence(bytes, count);
    return;
  }
  each_byte(bytes, count);
}

void LocalDiscipline::dispatch(std::string_view keystroke) {
  line_.sync_screen();
  dispatch_key_sequence(input_, keystroke);
}

// The caller has checked that count is at least 2, so bytes[1] can be read.
void LocalDiscipline::escape_sequence(const char* bytes, int count) {
  std::string_view whole(bytes, static_cast<std::size_t>(count));
  if (bytes[1] == 'O') {
    dispatch(whole);
    return;
  }
  if (bytes[1] != '[') {
    each_byte(bytes, count);
    return;
  }
  // Five bytes or more go to the bindings: ESC [ 1 5 ~ is dispatched, while the four bytes of ESC
  // [ 3 ~ delete at the cursor.
  if (count > 4) {
    dispatch(whole);
    return;
  }
  char key = count >= 3 ? bytes[2] : '\0';
  if (key == 'A' || key == 'B') {
    dispatch(whole);
    return;
  }
  input_.bindings().set_last_function(kNoFunction);
  switch (key) {
    case '1': cursor_to_start(); return;
    case '2': line_.toggle_insert_mode(); return;
    case '3': delete_at_cursor(); return;
    case '4': line_.cursor_to_end(); return;
    case 'C': cursor_right(); return;
    case 'D': cursor_left(); return;
    case '5':
    case '6': break;
    default:
      engine_.screen_write("\r\nis: ", 6);
      engine_.screen_write(bytes + 2, count - 2);
      break;
  }
  each_byte(bytes, count);
}

void LocalDiscipline::each_byte(const char* bytes, int count) {
  for (int i = 0; i < count; ++i) handle_byte(static_cast<unsigned char>(bytes[i]));
}

// A UTF-8 character goes into the line whole, however its bytes were cut
// into keystrokes (zelbar-cli reads a byte per keystroke): the terminal
// would take whatever is echoed between its bytes for the missing ones.
bool LocalDiscipline::collect_utf8(unsigned char byte) {
  if (!line_.utf8()) return false;
  if (!pending_character_.empty()) {
    if (utf8_continuation(byte)) {
      pending_character_ += static_cast<char>(byte);
      if (--pending_continuations_ == 0) insert_pending_character();
      return true;
    }
    insert_pending_character();  // cut short: it goes in as it came
  }
  if (utf8_continuations_after(byte) == 0) return false;
  pending_character_.assign(1, static_cast<char>(byte));
  pending_continuations_ = utf8_continuations_after(byte);
  return true;
}

void LocalDiscipline::insert_pending_character() {
  std::string character = std::move(pending_character_);
  pending_character_.clear();
  pending_continuations_ = 0;
  if (line_.cursor_offset() != 0) line_.sync_screen();
  ordinary_character(character);
}

void LocalDiscipline::handle_byte(unsigned char byte) {
  if (collect_utf8(byte)) return;
  // Editing in the middle of the line needs the screen cursor where the
  // logical cursor is: let the terminal catch up with the echo first.
  if (line_.cursor_offset() != 0) line_.sync_screen();
  if (byte == '\t') {
    dispatch("\t");
    return;
  }
  input_.bindings().set_last_function(kNoFunction);
  switch (byte) {
    case 0x01: cursor_to_start(); break;
    case 0x03: interrupt_programs(); break;
    case 0x04: send_line_or_eof(); break;
    case 0x05: line_.cursor_to_end(); break;
    case 0x08: delete_at_cursor(); break;
    case 0x0B: cut_at_cursor(); break;
    case 0x0D: submit_line(); break;
    case 0x12: redisplay(); break;
    case 0x15: erase_line(); break;
    case 0x16: input_.paste_clipboard(); break;
    case 0x17: erase_word(); break;
    case 0x1A: suspend(); break;
    case 0x7F: backspace(); break;
    default: {
      const char character = static_cast<char>(byte);
      ordinary_character(std::string_view(&character, 1));
      break;
    }
  }
}

// One character: a byte, or in a UTF-8 session the bytes of one character.
void LocalDiscipline::ordinary_character(std::string_view character) {
  std::string& text = line_.mutable_text();
  int offset = line_.cursor_offset();
  bool grows = offset == 0 || line_.insert_mode();
  if (grows && line_.length() + static_cast<int>(character.size()) > InputLine::kMaxLength) {
    if (!refused_) engine_.platform().window_beep(0);
    refused_ = true;
    return;
  }
  auto cursor = static_cast<std::size_t>(line_.cursor());
  if (offset == 0) {
    text += character;
    line_.echo_text(character);
  } else if (line_.insert_mode()) {
    text.insert(cursor, character);
    line_.echo_text(std::string_view(text).substr(cursor));
  } else if (line_.utf8()) {
    overtype_character(character);
  } else {
    text[cursor] = character[0];
    line_.echo_text(character);
    engine_.terminal_flush(true);
    line_.set_cursor_offset(offset + 1);
  }
}

// A UTF-8 character typed over the line replaces the whole character under
// the cursor. The two may take different cells, so the rest of the line is
// written again.
void LocalDiscipline::overtype_character(std::string_view character) {
  std::string& text = line_.mutable_text();
  const int cursor = line_.cursor();
  line_.insert_cells(-line_.cells_after_cursor());
  text.replace(static_cast<std::size_t>(cursor), static_cast<std::size_t>(line_.character_after(cursor)), character);
  line_.set_cursor_offset(cursor + static_cast<int>(character.size()) - line_.length());
  line_.echo_text(std::string_view(text).substr(static_cast<std::size_t>(cursor)));
}

// Whole characters at a time: one cell on the screen, one or more bytes.
void LocalDiscipline::cursor_left() {
  int offset = line_.cursor_offset();
  // Stops at the start: with length 5 and offset -5 the test is 6 > 5.
  if (-(offset - 1) > line_.length()) return;
  const int size = line_.character_before(line_.cursor());
  line_.move_cursor(-line_.cells(line_.cursor() - size, line_.cursor()));
  line_.set_cursor_offset(offset - size);
}

void LocalDiscipline::cursor_right() {
  int offset = line_.cursor_offset();
  if (offset >= 0) return;
  const int size = line_.character_after(line_.cursor());
  line_.move_cursor(line_.cells(line_.cursor(), line_.cursor() + size));
  line_.set_cursor_offset(offset + size);
}

void LocalDiscipline::cursor_to_start() {
  // Going to the end first makes the distance back the width of the whole line.
  line_.cursor_to_end();
  line_.set_cursor_offset(-line_.length());
  line_.move_cursor(-line_.cells(0, line_.length()));
}

// Unlike submit_line, this sends the text without a line end and past the parser and the history.
void LocalDiscipline::send_line_or_eof() {
  if (line_.length() == 0) {
    engine_.connection().special(kSpecialEndOfFile);
    return;
  }
  // The bytes go out as they are and stay on the screen.
  line_.cursor_to_end();
  engine_.connection().send(line_.text().data(), line_.length());
  line_.clear();
}

// The deleted cells make room; the rest of the line is written again.
void LocalDiscipline::delete_at_cursor() {
  int offset = line_.cursor_offset();
  line_.insert_cells(-line_.cells_after_cursor());
  if (offset >= 0) return;
  auto cursor = static_cast<std::size_t>(line_.cursor());
  const int removed = line_.character_after(line_.cursor());
  line_.mutable_text().erase(cursor, static_cast<std::size_t>(removed));
  // The tail got shorter by the removed bytes, so the offset shrinks with it and the cursor stays
  // at the same byte: "abcd" at -2 becomes "abd" at -1.
  line_.set_cursor_offset(offset + removed);
  line_.echo_text(std::string_view(line_.text()).substr(cursor));
}

void LocalDiscipline::cut_at_cursor() {
  line_.insert_cells(-line_.cells_after_cursor());
  line_.mutable_text().resize(static_cast<std::size_t>(line_.cursor()));
  line_.set_cursor_offset(0);
}

void LocalDiscipline::backspace() {
  int length = line_.length();
  int offset = line_.cursor_offset();
  std::string& text = line_.mutable_text();
  if (length == 0) return;
  if (offset == 0) {
    const int size = line_.character_before(length);
    line_.echo_erase(line_.cells(length - size, length));
    text.resize(static_cast<std::size_t>(length - size));
    return;
  }
  if (-offset >= length) return;
  const int size = line_.character_before(line_.cursor());
  auto removed = static_cast<std::size_t>(line_.cursor() - size);
  const int removed_cells = line_.cells(static_cast<int>(removed), length);
  line_.move_cursor(-line_.cells(static_cast<int>(removed), line_.cursor()));
  line_.insert_cells(-removed_cells);
  text.erase(removed, static_cast<std::size_t>(size));
  line_.echo_text(std::string_view(text).substr(removed));
}

void LocalDiscipline::redisplay() {
  engine_.screen_write("^R\r\n", 4);
  line_.echo_text(line_.text());
}

void LocalDiscipline::erase_line() {
  line_.cursor_to_end();
  line_.erase_from(0);
  line_.clear();
}

// Trailing spaces, then one word; the space before the word stays.
void LocalDiscipline::erase_word() {
  line_.cursor_to_end();
  std::string& text = line_.mutable_text();
  while (!text.empty()) {
    const int end = line_.length();
    const int size = line_.character_before(end);
    auto removed = static_cast<unsigned char>(text[static_cast<std::size_t>(end - size)]);
    line_.echo_erase(line_.cells(end - size, end));
    text.resize(static_cast<std::size_t>(end - size));
    if (!text.empty() && is_space_character(static_cast<unsigned char>(text.back())) && !is_space_character(removed))
      break;
  }
}

void LocalDiscipline::suspend() {
  erase_line();
  engine_.connection().special(kSpecialEraseLine);
  engine_.connection().special(kSpecialSuspend);
}

void LocalDiscipline::interrupt_programs() {
  if (!engine_.programs().running()) return;
  // The line is off the screen while the programs end, so anything written meanwhile does not mix
  // with it.
  engine_.hide_input_line();
  engine_.programs().end_all();
  engine_.show_input_line();
}

void LocalDiscipline::submit_line() {
  // An empty line goes straight to the server as a line feed, without parser or history.
  if (line_.length() == 0) {
    engine_.hooks().record_typed_line("");
    engine_.screen_write("\r\n", 2);
    engine_.connection().send("\n", 1);
    return;
  }
  std::string text = double_typed_backslashes(line_.text(), engine_.separator());
  // Kept apart because run_typed_line gets the buffer of text itself; the history receives the
  // doubled backslashes.
  std::string for_history = text;
  std::string as_typed(line_.text());
  // The line ends where its text ends, whatever row the cursor was on.
  line_.cursor_to_end();
  // The line is gone from the input line before it runs: what the commands
  // do to the input line (a show form offers a new one) is not undone.
  line_.clear();
  engine_.set_prompt_status(1);
  engine_.screen_write("\r\n", 2);
  // From here to end_typed_line an offered line is held back, so the prompt is shown before it
  // appears.
  input_.begin_typed_line();
  run_typed_line(engine_, text.data(), as_typed);
  history_enter(input_, for_history);
  show_prompt(engine_);
  input_.end_typed_line();
}

}  // namespace zelbar
