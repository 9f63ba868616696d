// The local line discipline: the line is kept and edited on the client,
// echoed on the terminal, and handed to the engine on Return.
#pragma once

#include <string>
#include <string_view>

#include "input/line_discipline.h"

namespace zelbar {

class UserInput;

class LocalDiscipline : public LineDiscipline {
 public:
  LocalDiscipline(Engine& engine, UserInput& input);
  void discipline_input(const char* bytes, int count) override;

 private:
  void escape_sequence(const char* bytes, int count);
  void each_byte(const char* bytes, int count);
  void handle_byte(unsigned char byte);
  // Holds the bytes of a UTF-8 character until it is whole; false when the
  // byte is not one of them.
  bool collect_utf8(unsigned char byte);
  void insert_pending_character();
  void ordinary_character(std::string_view character);
  void overtype_character(std::string_view character);
  void dispatch(std::string_view keystroke);

  void cursor_left();
  void cursor_right();
  void cursor_to_start();
  void send_line_or_eof();
  void delete_at_cursor();
  void cut_at_cursor();
  void backspace();
  void redisplay();
  void erase_line();
  void erase_word();
  void suspend();
  // Ctrl+C: the programs of the "!" forms still running are ended.
  void interrupt_programs();
  void submit_line();

  Engine& engine_;
  UserInput& input_;
  InputLine& line_;
  bool refused_ = false;  // a character was refused during this call (beep once)
  std::string pending_character_;
  int pending_continuations_ = 0;
};

// The submitted line as the parser is to see it: every backslash after the
// first character is doubled, except one before the command separator;
// lines starting with "#" are left alone.
std::string double_typed_backslashes(std::string_view line, char separator);

}  // namespace zelbar
