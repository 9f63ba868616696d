// zelbar-cli's output on a real terminal (no --screen). A real terminal's
// relative cursor moves and backspace stop at the edge of a row, and a line
// written up to the right margin leaves the cursor there with the wrap still
// to come; the input line, though, moves over a line that wraps. So the
// cursor's column is followed through everything written, and the input
// line's moves, cell deletions and backspaces that must cross a row edge
// become absolute moves the terminal cannot get wrong.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "charset/utf8_decoder.h"
#include "console/display_encoding.h"
#include "console/output_buffer.h"
#include "input/input_terminal.h"

namespace zelbar {

class TtyCursor : public InputTerminal {
 public:
  // columns: the terminal's width. newline_returns: LF returns the carriage
  // too (the user's ONLCR); it is written as CR LF, so the terminal's own
  // output processing may be off. encoder: nothing when text goes unchanged.
  TtyCursor(OutputBuffer& out, int columns, bool newline_returns, const OutputEncoder* encoder);

  // While this holds (a session that Telnet CHARSET switched to UTF-8 on
  // the way), text goes to the terminal unconverted.
  void set_unconverted_while(std::function<bool()> holds) { unconverted_while_ = std::move(holds); }

  // Text as the engine wrote it, in the session's character set.
  void write(std::string_view bytes);
  // The terminal has a new width; a terminal that rewraps its lines keeps
  // the cursor at the same place in the line.
  void set_columns(int columns);

  void terminal_move_cursor(int n) override;
  void terminal_insert_cells(int n) override;
  // The terminal pastes by itself, as typed bytes.
  void paste_clipboard() override {}

  int column() const { return column_; }
  bool wrap_pending() const { return wrap_pending_; }

 private:
  enum class State { Ground, Escape, EscapeIntermediate, Csi, String, StringEscape };

  void track(unsigned char byte);
  // The text goes out as UTF-8: its cells are its characters' widths.
  bool utf8_text() const { return unconverted_while_ && unconverted_while_(); }
  // The cells a run of printed bytes takes (a character may continue into
  // the next run).
  long long run_cells(std::string_view run);
  void printed(long long n);
  void backspace_across_rows();
  void control_sequence(unsigned char final_byte);
  int csi_parameter(int index, int fallback) const;
  // To `cells` cells from where the cursor is (negative: back), crossing rows.
  void move_by(long long cells);
  void emit(std::string_view sequence);
  void emit_text(std::string_view text);

  OutputBuffer& out_;
  const OutputEncoder* encoder_;
  std::function<bool()> unconverted_while_;
  bool converting_ = false;  // the text of the current write goes through the encoder
  int columns_;
  bool newline_returns_;
  int column_ = 0;            // 0 ... columns - 1
  bool wrap_pending_ = false;  // written up to the margin, the wrap still to come
  long long line_cells_ = 0;   // cells since the line began (CR, LF): how far back a move may go
  State state_ = State::Ground;
  std::string parameters_;  // of the control sequence being read
  std::string encoded_;     // scratch for the encoder
  Utf8Decoder decoder_;     // of UTF-8 text, between runs
};

}  // namespace zelbar
