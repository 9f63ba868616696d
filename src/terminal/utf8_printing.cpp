// Printing UTF-8 text: ASCII stretches take the 8-bit path, everything else
// is decoded a byte at a time into code points that take one cell, two
// (East Asian wide characters) or none (a combining mark over the last one).
#include "terminal/cell_text.h"
#include "terminal/code_width.h"
#include "terminal/terminal.h"

namespace zelbar {

void Terminal::print_utf8(const unsigned char* bytes, std::size_t count) {
  std::size_t i = 0;
  while (i < count) {
    if (!utf8_decoder_.pending() && bytes[i] < 0x80) {
      std::size_t end = i;
      while (end < count && bytes[end] < 0x80) ++end;
      print_8bit(bytes + i, end - i);
      i = end;
      continue;
    }
    switch (utf8_decoder_.feed(bytes[i])) {
      case Utf8Decoder::Step::MORE: ++i; break;
      case Utf8Decoder::Step::CODE: print_code(utf8_decoder_.code()), ++i; break;
      case Utf8Decoder::Step::INVALID: print_code(kReplacementCharacter), ++i; break;
      case Utf8Decoder::Step::INVALID_AGAIN: print_code(kReplacementCharacter); break;
    }
  }
}

// Overwriting half of a wide character blanks its other half: the cells x
// ... x + width - 1 are about to be written.
void Terminal::split_wide_edges(Cell* row, int x, int width) {
  auto blank = [](Cell& cell) { cell = (cell & ~(CELL_CHAR | ATTR_WIDE_TAIL)) | 0x20; };
  if (x > 0 && (row[x] & ATTR_WIDE_TAIL)) blank(row[x - 1]);
  if (x + width < cols() && (row[x + width] & ATTR_WIDE_TAIL)) blank(row[x + width]);
}

// A control or sequence cut a character short: it shows as U+FFFD.
void Terminal::end_partial_character() {
  if (!utf8_decoder_.pending()) return;
  utf8_decoder_.reset();
  print_code(kReplacementCharacter);
}

void Terminal::print_code(char32_t code) {
  if (code >= 0x80 && code < 0xA0) code = kReplacementCharacter;  // C1 controls do not print
  int width = code_width(code);
  if (width == 0) return add_mark(code);
  if (width == 2 && cols() < 2) width = 1;
  take_pending_wrap();
  if (width == 2 && cursor_.x == cols() - 1) {
    // A wide character does not fit in the last column: it goes to the next
    // row, or without auto wrap ends the row.
    if (auto_wrap_) {
      screen_line(cursor_.y)[cursor_.x] = current_attr_ | 0x20;
      wrap_pending_ = true;
      take_pending_wrap();
    } else {
      cursor_.x = cols() - 2;
    }
  }
  if (screen_insert_mode_) terminal_insert_cells(width);
  if (selection_exists()) clear_selection_if_touched(cursor_position(), cursor_position() + width);
  Cell* row = screen_line(cursor_.y);
  const int x = cursor_.x;
  const int after = x + width;
  split_wide_edges(row, x, width);
  row[x] = current_attr_ | code_bits(code);
  if (width == 2) row[x + 1] = current_attr_ | ATTR_WIDE_TAIL | 0x20;
  if (after >= cols()) {
    cursor_.x = cols() - 1;
    wrap_pending_ = auto_wrap_;
  } else {
    cursor_.x = after;
  }
  output_since_update_ = true;
  if (screen_text_wanted()) {
    std::string text;
    append_utf8(text, code);
    host_.log_screen_text(reinterpret_cast<const unsigned char*>(text.data()), text.size(), false);
  }
}

// The mark goes over the character before the cursor (the cursor's own
// when a wrap is pending); only one from U+0300-U+036F is kept per cell.
void Terminal::add_mark(char32_t mark) {
  int x = wrap_pending_ ? cursor_.x : cursor_.x - 1;
  if (x < 0) return;
  Cell* row = screen_line(cursor_.y);
  if ((row[x] & ATTR_WIDE_TAIL) && x > 0) --x;
  if (mark >= kFirstKeptMark && mark <= kLastKeptMark && (row[x] & CELL_MARK) == 0) {
    row[x] |= mark_bits(mark);
    output_since_update_ = true;
  }
  if (screen_text_wanted()) {
    std::string text;
    append_utf8(text, mark);
    host_.log_screen_text(reinterpret_cast<const unsigned char*>(text.data()), text.size(), false);
  }
}

}  // namespace zelbar
