// InputLine: the line being typed, its cursor (counted from the end of the
// line) and its echo on the terminal. Echo is arranged so that the buffered
// screen output always ends at the end of the line; the flush that follows
// moves the terminal cursor back by the cursor offset.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
  static int display_width(unsigned char byte);
  // In a UTF-8 session a character's bytes take one cell together (its
  // first byte counts it, the others nothing); else display_width.
  int byte_cells(unsigned char byte) const;
  bool utf8() const;
  // The byte length of the character that ends at position end (at least 1).
  int character_before(int end) const;
  int character_after(int start) const;
  // The screen cells of the bytes as echoed; of the line's bytes [from, to).
  int display_cells(std::string_view bytes) const;
  int cells(int from, int to) const;
  int cells_after_cursor() const { return cells(cursor(), length()); }
  // The visible form of the byte ("^A", "^?", "<9B"), through screen_write,
  // in the echo colour when the session has one.
  void echo_char(unsigned char byte);
  void echo_text(std::string_view bytes);
  // Gives the screen back the rendition that was in force before the echo.
  // The echo of a character ends it by itself; a character still waiting
  // for its UTF-8 continuation bytes keeps it open until they come.
  void close_echo_colour();
  // The byte completes a character whose first bytes were echoed.
  bool continues_character(unsigned char byte) const;
  bool echoing_unfinished_character() const { return utf8_continuations_due_ > 0; }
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
  void write_visible_form(unsigned char byte);
  void open_echo_colour();

  Engine& engine_;
  InputTerminal* terminal_ = nullptr;
  std::string text_;
  std::int32_t cursor_offset_ = 0;
  bool hidden_ = false;
  bool insert_mode_ = true;
  // While the echo colour is in force: what gives the rendition back.
  std::string echo_restore_;
  bool echo_coloured_ = false;
  int utf8_continuations_due_ = 0;
};

}  // namespace zelbar
