// Printing UTF-8 text: code points that take one cell, two (East Asian
// wide characters) or none (a combining mark over the last one). ASCII and
// short sequences are turned into cells in bulk; the rest goes through the
// incremental decoder.
#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>
#include <utility>

#include "terminal/cell_runs.h"
#include "terminal/cell_text.h"
#include "charset/code_width.h"
#include "charset/utf8_decoder.h"
#include "terminal/terminal.h"

namespace zelbar {

namespace {

constexpr std::size_t kCodeBatch = 256;

// A whole two- or three-byte sequence at bytes[i], decoded without the
// decoder's state; 0 when it is anything else (the decoder takes it then).
std::size_t whole_sequence(const unsigned char* bytes, std::size_t i, std::size_t count, char32_t& code) {
  const unsigned char b = bytes[i];
  if (b >= 0xC2 && b <= 0xDF && i + 1 < count && utf8_continuation(bytes[i + 1])) {
    code = (static_cast<char32_t>(b & 0x1F) << 6) | (bytes[i + 1] & 0x3F);
    return 2;
  }
  if (b >= 0xE1 && b <= 0xEC && i + 2 < count && utf8_continuation(bytes[i + 1]) && utf8_continuation(bytes[i + 2])) {
    code = (static_cast<char32_t>(b & 0x0F) << 12) | (static_cast<char32_t>(bytes[i + 1] & 0x3F) << 6) |
           (bytes[i + 2] & 0x3F);
    return 3;
  }
  return 0;
}

// The length of a character by its first byte when the character is
// ASCII (1) or a two-byte (C2-DF) or three-byte sequence (E1-EC) that needs
// no range check beyond its continuation bytes; 0 for anything else.
constexpr std::array<std::uint8_t, 256> kShortLengths = [] {
  std::array<std::uint8_t, 256> lengths{};
  for (int b = 0; b < 0x80; ++b) lengths[b] = 1;
  for (int b = 0xC2; b <= 0xDF; ++b) lengths[b] = 2;
  for (int b = 0xE1; b <= 0xEC; ++b) lengths[b] = 3;
  return lengths;
}();

// A printable character one cell wide at bytes[0] (three bytes are read):
// its length and code point, or length 0 when it is anything else (a wide
// or zero-width character, a C1 control, a longer or broken sequence).
// Decoded without branching on the length, which text that mixes ASCII
// and other letters would mispredict.
std::size_t short_narrow_character(const unsigned char* bytes, char32_t& code) {
  const unsigned b0 = bytes[0], b1 = bytes[1], b2 = bytes[2];
  const unsigned length = kShortLengths[b0];
  const char32_t two = ((b0 & 0x1F) << 6) | (b1 & 0x3F);
  const char32_t three = ((two & 0x3FF) << 6) | (b2 & 0x3F);
  // Masks, not a branch or a table, pick the decoded value.
  const char32_t two_or_more = 0u - static_cast<char32_t>(length >= 2), three_long = 0u - static_cast<char32_t>(length == 3);
  code = (b0 & ~two_or_more) | (two & two_or_more & ~three_long) | (three & three_long);
  const bool tails = ((length < 2) | ((b1 & 0xC0) == 0x80)) & ((length < 3) | ((b2 & 0xC0) == 0x80));
  const bool narrow = ((code < 0x80) | (code >= 0xA0)) & (plane_code_width(code) == 1);
  return (length != 0) & tails & narrow ? length : 0;
}

}  // namespace

// The common case (as for 8-bit text: the ASCII set, no insert mode, no
// selection, no log) turns the characters one cell wide straight into
// cells and writes them a stretch at a time; the others go through
// print_code.
void Terminal::print_utf8(const unsigned char* bytes, std::size_t count) {
  if (screen_insert_mode_ || selection_state_ != SelectionState::NONE ||
      charset_designation_[active_charset_] != CHARSET_ASCII || screen_text_wanted()) {
    return print_utf8_slowly(bytes, count);
  }
  const Cell attr = current_attr_;
  Cell cells[kCodeBatch];
  std::size_t n = 0;
  std::size_t i = 0;
  // A sequence cut by the last flush goes on first; from then on nothing
  // is pending at the top of the loop.
  if (utf8_decoder_.pending()) std::tie(i, n) = decode_sequence(bytes, i, count, cells, n);
  while (i < count) {
    if (n >= kCodeBatch - 16) n = write_narrow_cells(cells, n);
    if (i + 16 <= count) {
      // The ASCII before the next other character, sixteen cells at a time;
      // the cells past it are scratch the next ones overwrite.
      const int ascii = ascii_prefix16(bytes + i);
      store_cells16(cells + n, bytes + i, attr);
      n += static_cast<std::size_t>(ascii);
      i += static_cast<std::size_t>(ascii);
      if (ascii == 16) continue;
    }
    char32_t code = 0;
    if (i + 3 <= count) {
      if (const std::size_t length = short_narrow_character(bytes + i, code); length != 0) {
        cells[n++] = attr | code_bits(code);
        i += length;
        continue;
      }
    }
    if (const std::size_t whole = whole_sequence(bytes, i, count, code); whole != 0) {
      i += whole;
      n = add_other_code(cells, n, code);
    } else if (bytes[i] < 0x80) {
      cells[n++] = attr | bytes[i++];
    } else {
      std::tie(i, n) = decode_sequence(bytes, i, count, cells, n);
    }
  }
  write_narrow_cells(cells, n);
}

// A code point after the cells gathered so far: gathered too when it takes
// one cell, else printed on its own after them. Gives the new count.
std::size_t Terminal::add_other_code(Cell* cells, std::size_t n, char32_t code) {
  if (code >= 0xA0 && code_width(code) == 1) {
    cells[n] = current_attr_ | code_bits(code);
    return n + 1;
  }
  write_narrow_cells(cells, n);
  print_code(code);
  return 0;
}

// Through the decoder from bytes[i], until it has nothing pending or the
// bytes end; gives the position after and the new count of gathered cells.
std::pair<std::size_t, std::size_t> Terminal::decode_sequence(const unsigned char* bytes, std::size_t i,
                                                              std::size_t count, Cell* cells, std::size_t n) {
  std::size_t gathered = n;
  do {
    const Utf8Decoder::Step step = utf8_decoder_.feed(bytes[i]);
    if (step != Utf8Decoder::Step::INVALID_AGAIN) ++i;
    if (step == Utf8Decoder::Step::MORE) continue;
    if (gathered >= kCodeBatch - 1) gathered = write_narrow_cells(cells, gathered);
    gathered = add_other_code(cells, gathered, step == Utf8Decoder::Step::CODE ? utf8_decoder_.code() : kReplacementCharacter);
  } while (i < count && utf8_decoder_.pending());
  return {i, gathered};
}

// Cells one cell wide each, with the cursor and wrapping rules of
// print_8bit. Gives 0, the cells left to write.
std::size_t Terminal::write_narrow_cells(const Cell* cells, std::size_t count) {
  const int last = cols() - 1;
  std::size_t i = 0;
  while (i < count) {
    take_pending_wrap();
    const int x = cursor_.x;
    const std::size_t room = std::min<std::size_t>(count - i, static_cast<std::size_t>(last - x));
    Cell* row = screen_line(cursor_.y);
    split_wide_edges(row, x, static_cast<int>(room));
    std::copy(cells + i, cells + i + room, row + x);
    i += room;
    cursor_.x = x + static_cast<int>(room);
    if (cursor_.x < last || i == count) continue;
    if (!auto_wrap_) i = count - 1;
    split_wide_edges(row, last, 1);
    row[last] = cells[i++];
    wrap_pending_ = auto_wrap_;
  }
  output_since_update_ = true;
  return 0;
}

void Terminal::print_utf8_slowly(const unsigned char* bytes, std::size_t count) {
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
  if (!wide_cells_seen_) return;  // no wide character printed yet: nothing to split
  auto blank = [&](Cell& cell) { cell = (without_mark(cell) & ~(CELL_CHAR | ATTR_WIDE_TAIL)) | 0x20; };
  if (x > 0 && (row[x] & ATTR_WIDE_TAIL)) blank(row[x - 1]);
  if (x + width < cols() && (row[x + width] & ATTR_WIDE_TAIL)) blank(row[x + width]);
}

void Terminal::show_cut_character() {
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
  if (width == 2) {
    row[x + 1] = current_attr_ | ATTR_WIDE_TAIL | 0x20;
    wide_cells_seen_ = true;
  }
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
  if (mark >= kFirstKeptMark && mark <= kLastKeptMark && extras_.mark(row[x]) == 0) {
    CellExtra extra = extras_.of(row[x]);
    extra.mark = mark;
    set_extra(row[x], extra);
    output_since_update_ = true;
  }
  if (screen_text_wanted()) {
    std::string text;
    append_utf8(text, mark);
    host_.log_screen_text(reinterpret_cast<const unsigned char*>(text.data()), text.size(), false);
  }
}

}  // namespace zelbar
