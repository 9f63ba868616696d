// InputLine: the line being typed, its cursor (counted from the end of the
// line) and its echo on the terminal. Echo is arranged so that the buffered
// screen output always ends at the end of the line; the flush that follows
// moves the terminal cursor back by the cursor offset.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/session_config.h"

namespace zelbar {

class Engine;
class InputTerminal;

class InputLine {
 public:
  // Room for the text and its terminator in the 4096-byte line buffers.
  static constexpr int kMaxLength = 4095;

  explicit InputLine(Engine& engine) : engine_(engine) {}
  void set_terminal(InputTerminal* terminal) { terminal_ = terminal; }

  const std::string& text() const { return text_; }
  int length() const { return static_cast<int>(text_.size()); }
  // 0: after the last character; -length: before the first.
  int cursor_offset() const { return cursor_offset_; }
  int cursor() const { return length() + cursor_offset_; }
  bool hidden() const { return hidden_; }
  bool insert_mode() const { return insert_mode_; }
  void toggle_insert_mode() { insert_mode_ = !insert_mode_; }

  // Edits that the callers show on the screen themselves.
  std::string& mutable_text() { return text_; }
  void set_cursor_offset(int offset) { cursor_offset_ = offset; }
  // Empties the line without touching the screen.
  void clear() {
    text_.clear();
    cursor_offset_ = 0;
  }

  // --- Screen ---------------------------------------------------------------------
  // The cells of a byte in an 8-bit session ("^A", "<9B" take more than one).
  static int display_width(unsigned char byte);
  bool utf8() const;
  // The byte length of the character that ends at position end (at least 1);
  // of the one that starts at start. In a UTF-8 session a character is its
  // bytes and the combining marks after it.
  int character_before(int end) const;
  int character_after(int start) const;
  // The screen cells of the bytes as echoed (in a UTF-8 session a wide
  // character takes two, a combining mark none); of the line's bytes [from, to).
  int display_cells(std::string_view bytes) const;
  int cells(int from, int to) const;
  int cells_after_cursor() const { return cells(cursor(), length()); }
  // The visible forms of the bytes ("^A", "^?", "<9B"), through
  // screen_write, in the echo colour when the session has one (whole UTF-8
  // characters: a rendition between a character's bytes would break it).
  // After it the server's rendition is in force again.
  void echo_text(std::string_view bytes);
  // Writes "\b \b" n times.
  void echo_erase(int n);
  // Erases the cells of the characters [from, length) from the screen, last first.
  void erase_from(int from);
  // The direct terminal operations first let the terminal interpret what is
  // buffered, so that they act on the screen as the echo left it. They count
  // screen cells, not bytes: a control character shows as two.
  void move_cursor(int n);
  void insert_cells(int n);
  void sync_screen();
  // Moves the screen cursor to the end of the line; the offset becomes 0.
  void cursor_to_end();

  // Takes the line off the screen (its text stays) and back again.
  void hide();
  void show();
  // Shows another text instead of the line, with the cursor at its end.
  void replace(std::string_view text);

 private:
  void append_visible_form(unsigned char byte, std::string& out) const;
  const std::string& echo_colour_sequence(const Rgb& colour);
  // The UTF-8 character of the line that starts at start ends here; the one
  // that ends at end starts here (one byte, and its continuation bytes).
  int character_end(int start) const;
  int character_start(int end) const;
  bool zero_width_at(int start) const;

  Engine& engine_;
  InputTerminal* terminal_ = nullptr;
  std::string text_;
  std::int32_t cursor_offset_ = 0;
  bool hidden_ = false;
  bool insert_mode_ = true;
  // The SGR sequence of the echo colour, made once for each colour.
  std::string echo_sequence_;
  std::optional<Rgb> echo_sequence_colour_;
};

}  // namespace zelbar
