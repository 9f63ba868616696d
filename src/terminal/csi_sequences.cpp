// Control sequences (ESC [ or 0x9B, parameters, intermediate, final byte):
// cursor motion, erasing and editing, margins, modes, renditions, the
// conformance level and the reports.
#include <algorithm>
#include <cstdio>
#include <string>

#include "terminal/cell_runs.h"
#include "terminal/sequence_names.h"
#include "terminal/terminal.h"

namespace zelbar {

namespace {

constexpr char kTerminalParameters[] = "\x1b[2;1;1;112;112;1;0x";
constexpr char kStatusOk[] = "\x1b[0n";

}  // namespace

// Sequences with a marker the cases below do not name, with more than one
// marker, or with sub-parameters anywhere but in SGR, do nothing.
void Terminal::csi(const CsiSequence& s) {
  end_partial_character();
  if (s.malformed) return;
  const SequenceKey key = csi_key(s.leader, s.intermediate, s.final_byte);
  if (s.sub_params != 0 && key != csi::SGR) return;
  if (key == csi::SGR) {
    select_graphic_rendition(s);  // by far the commonest
    return;
  }
  // n turns an absent or zero parameter into one, while p leaves it zero: ESC [ A moves up one
  // row, but ESC [ J must see 0 to erase to the end.
  const int n = static_cast<int>(s.count(0));
  const unsigned p = s.param(0);
  const CellPos at = cursor_;
  // The cases join this call to their action with a comma, so both stay under the same feature
  // test and a sequence that is switched off does not mark any output.
  auto moved = [&] { output_since_update_ = true; };
  switch (key) {
    case csi::ICH:
      if (feature(FEAT_EDITING)) terminal_insert_cells(n), moved();
      break;
    case csi::CUU: place_cursor({at.x, at.y - n}, CursorBounds::MARGINS_IF_IN), moved(); break;
    case csi::CUD: place_cursor({at.x, at.y + n}, CursorBounds::MARGINS_IF_IN), moved(); break;
    case csi::CUF: place_cursor({at.x + n, at.y}, CursorBounds::MARGINS_IF_IN), moved(); break;
    case csi::CUB: place_cursor({at.x - n, at.y}, CursorBounds::MARGINS_IF_IN), moved(); break;
    case csi::CNL:
      if (feature(FEAT_CURSOR_EXTRA)) place_cursor({0, at.y + n}, CursorBounds::MARGINS_IF_IN), moved();
      break;
    case csi::CPL:
      if (feature(FEAT_CURSOR_EXTRA)) place_cursor({0, at.y - n}, CursorBounds::MARGINS_IF_IN), moved();
      break;
    case csi::CHA:
    case csi::HPA:
      if (feature(FEAT_CURSOR_EXTRA)) place_cursor({n - 1, at.y}, CursorBounds::SCREEN), moved();
      break;
    case csi::CUP:
    case csi::HVP: cup(s), moved(); break;
    case csi::ED: erase_in_display(p), moved(); break;
    case csi::EL: erase_in_line(p), moved(); break;
    case csi::IL:
      // A negative count moves the rows from the cursor to the bottom margin down, a positive one,
      // as in DL, moves them up. With the cursor below the margin the range would be upside down,
      // so nothing happens.
      if (feature(FEAT_EDITING) && at.y <= margins_.bottom)
        scroll_rows({at.y, margins_.bottom}, -n, ScrollSave::DISCARD), moved();
      break;
    case csi::DL:
      if (feature(FEAT_EDITING) && at.y <= margins_.bottom)
        scroll_rows({at.y, margins_.bottom}, n, ScrollSave::KEEP), moved();
      break;
    case csi::DCH:
      if (feature(FEAT_EDITING)) terminal_insert_cells(-n), moved();
      break;
    case csi::ECH:
      if (feature(FEAT_ESCAPES)) erase_characters(n), moved();
      break;
    case csi::HPR:
      if (feature(FEAT_CURSOR_EXTRA)) place_cursor({at.x + n, at.y}, CursorBounds::MARGINS_IF_IN), moved();
      break;
    case csi::DA:
      if (feature(FEAT_VT100)) send_device_attributes();
      break;
    case csi::VPA:
      if (feature(FEAT_CURSOR_EXTRA)) {
        // n counts from 1, and in origin mode from the top margin: with margins_.top 4 and n 3 the
        // target is row 4 + 3 - 1 = 6.
        place_cursor({at.x, (origin_mode_ ? margins_.top : 0) + n - 1},
                     origin_mode_ ? CursorBounds::MARGINS : CursorBounds::SCREEN);
        moved();
      }
      break;
    case csi::VPR:
      if (feature(FEAT_CURSOR_EXTRA)) place_cursor({at.x, at.y + n}, CursorBounds::MARGINS_IF_IN), moved();
      break;
    case csi::TBC:
      // param_count starts at 1, so a bare ESC [ g passes with p 0 and clears the stop in the
      // cursor's column; 3 clears the whole table and other values do nothing.
      if (feature(FEAT_VT100) && s.param_count == 1) {
        if (p == 0) tab_stops_[at.x] = 0;
        if (p == 3) std::fill(tab_stops_.begin(), tab_stops_.end(), 0);
      }
      break;
    case csi::SM:
    case csi::RM:
      if (feature(FEAT_VT100)) {
        // param_count goes on counting past the end of the array, so the loop must stop at
        // stored_params().
        for (int i = 0; i < s.stored_params(); ++i) set_mode(s.params[i], key == csi::SM);
      }
      break;
    case csi::DSR:
      // An answer may be echoed back into the interpreter: decide first.
      if (p == 5) {
        // The answer is only queued here, without its terminating zero; terminal_deliver_answers
        // passes it to the host once no flush is running.
        send_answer(kStatusOk, sizeof kStatusOk - 1);
      } else if (p == 6) {
        report_cursor();
      }
      break;
    case csi::DECSTBM:
      if (feature(FEAT_VT100) && s.param_count <= 2) set_margins(s), moved();
      break;
    case csi::SCOSC: cursor_save(); break;
    case csi::DECSLPP:
      // An absent or zero parameter asks for 24 rows, and 1 to 23 are ignored.
      if (feature(FEAT_PAGE_SIZE) && s.param_count <= 1 && (p == 0 || p >= 24))
        request_page_size(cols(), p == 0 ? 24 : static_cast<int>(p));
      break;
    case csi::SCORC: cursor_restore(), moved(); break;
    case csi::DECREQTPARM:
      if (feature(FEAT_VT100) && p <= 1) answer_terminal_parameters(p);
      break;
    case csi::DECSET:
    case csi::DECRST:
      if (feature(FEAT_VT100)) {
        for (int i = 0; i < s.stored_params(); ++i) set_private_mode(s.params[i], key == csi::DECSET);
      }
      break;
    case csi::DECSNLS:
      if (feature(FEAT_SCREEN_LINES) && s.param_count == 1 && p > 0) request_page_size(cols(), static_cast<int>(p));
      break;
    case csi::DECSCPP:
      if (feature(FEAT_PAGE_SIZE) && s.param_count <= 1)
        request_page_size(p == 0 ? config_.TermWidth : static_cast<int>(p), rows());
      break;
    case csi::DECSCL: set_conformance_level(s); break;
    case csi::CONSOLE_BLINK:
    case csi::CONSOLE_ERASE_COLOUR: console_mode(s.final_byte, p); break;
    default: break;
  }
}

// The row comes first in the parameters but second in CellPos, and both go from 1-based to
// 0-based: ESC [ 5 ; 10 H gives {9, 4}, or {9, 6} in origin mode with margins_.top 2.
void Terminal::cup(const CsiSequence& s) {
  const int base = origin_mode_ ? margins_.top : 0;
  place_cursor({static_cast<int>(s.count(1)) - 1, base + static_cast<int>(s.count(0)) - 1},
               origin_mode_ ? CursorBounds::MARGINS : CursorBounds::SCREEN);
}

namespace {

// ED and EL: 0 to the end, 1 from the start, 2 all; other values erase the cursor's cell.
EraseExtent erase_extent(unsigned how) {
  switch (how) {
    case 0: return EraseExtent::TO_END;
    case 1: return EraseExtent::FROM_START;
    case 2: return EraseExtent::ALL;
    default: return EraseExtent::CURSOR_CELL;
  }
}

}  // namespace

void Terminal::erase_in_display(unsigned how) {
  erase_area(EraseScope::SCREEN, erase_extent(how));
  view_to_bottom();
}

void Terminal::erase_in_line(unsigned how) { erase_area(EraseScope::LINE, erase_extent(how)); }

void Terminal::erase_characters(int n) {
  // Stopping at the right edge protects the cell at index cols(), which holds the row's wrap flag
  // and line size: with 80 columns and the cursor at 75, a count of 10 erases 5 cells.
  n = std::min(n, cols() - cursor_.x);
  const int from = cursor_position();
  clear_selection_if_touched(from, from + n);
  Cell* row = screen_line(cursor_.y);
  fill_cells(row + cursor_.x, static_cast<std::size_t>(n), blank_cell_);
}

void Terminal::set_margins(const CsiSequence& s) {
  const int top = static_cast<int>(s.count(0)) - 1;
  // An absent, zero or too large bottom means the last row: on 24 rows ESC [ 3 r gives {2, 23} and
  // ESC [ 3 ; 10 r gives {2, 9}.
  const int bottom = std::min(static_cast<int>(s.param(1) == 0 ? rows() : s.param(1)) - 1, rows() - 1);
  // A region needs at least two rows; otherwise the margins and the cursor stay as they were.
  if (top >= bottom) return;
  margins_ = {top, bottom};
  cursor_ = {0, origin_mode_ ? top : 0};
  // The cursor was set directly, so a wrap pending from its old place must be dropped here, or the
  // next printed character would first go down a row.
  wrap_pending_ = false;
}

void Terminal::request_page_size(int columns, int rows) {
  platform_.window_request_size(columns, rows, false);
  clear_selection();
}

void Terminal::set_mode(unsigned number, bool on) {
  switch (number) {
    case 4:
      if (feature(FEAT_EDITING)) screen_insert_mode_ = on;
      break;
    case 12:
      if (console_or_8bit()) {
        // Drops the cached reply, so the next text asks the host again whether a log wants it.
        text_wanted_known_ = false;
        host_.select_passthrough_discipline(on);
      }
      break;
    case 20: newline_mode_ = on; break;
    default: break;
  }
}

void Terminal::set_private_mode(unsigned number, bool on) {
  switch (number) {
    case 1: app_cursor_keys_ = on; break;
    // Resetting this mode enters VT52 mode. The parser is switched along with the flag, so the
    // bytes that follow are read as VT52 commands until ESC < returns.
    case 2: set_vt52_mode(!on); break;
    case 3:
      clear_selection();
      platform_.window_request_size(on ? 132 : 80, rows(), true);
      // full_reset reads this flag to decide whether to ask for 80 columns again.
      wide_mode_ = on;
      break;
    case 5:
      reverse_video_ = on;
      output_since_update_ = true;
      // Drawing at once lets a set and a reset that arrive in the same flush show as a flash; a
      // later refresh would see only the final state.
      if (on) terminal_refresh();
      break;
    case 6: origin_mode_ = on; break;
    case 7: auto_wrap_ = on; break;
    case 8: autorepeat_off_ = !on; break;
    case 25:
      if (console_or_8bit()) {
        cursor_visible_ = on;
        output_since_update_ = true;
      }
      break;
    case 47:
      if (feature(FEAT_CONSOLE)) {
        clear_selection();
        switch_screen(on);
        view_to_bottom();
      }
      break;
    default: break;
  }
}

// DECSCL; level 50 sets the device attributes answer instead.
void Terminal::set_conformance_level(const CsiSequence& s) {
  if (s.param(0) != 50) {
    // Level 61 from FEAT_ALL gives 0xFE0F, which turns off FEAT_8BIT, FEAT_SCREEN_LINES and
    // FEAT_PAGE_SIZE. set_conformance hands the same mask to the parser, so syntax and actions
    // change together.
    set_conformance(conformance_for_level(conformance_, s.param(0)));
    return;
  }
  std::string answer = "\x1b[?";
  // Parameter 0 is the 50 itself, so the answer is built from the rest: 50;1;2 becomes ESC [ ? 1 ;
  // 2 c.
  for (int i = 1; i < s.stored_params(); ++i) {
    if (i > 1) answer += ';';
    answer += std::to_string(s.params[i]);
  }
  answer += 'c';
  // An answer over the limit is dropped whole and the previous one stays in force.
  if (answer.size() <= kDeviceAttributesSize) device_attributes_answer_ = answer;
}

void Terminal::console_mode(unsigned char final_byte, unsigned p) {
  if (!feature(FEAT_CONSOLE)) return;
  if (final_byte == 'E') {
    text_blinks_ = p >= 1;
    return;
  }
  // The plain blank is put back first, so a nonzero p ends coloured erasing; with p 0 the blank
  // becomes a space in the colours current at this moment.
  blank_cell_ = CELL_BLANK;
  erase_with_background_ = p == 0;
  if (erase_with_background_) blank_cell_ = (current_attr_ & ATTR_COLOURS) | 0x20;
}

void Terminal::answer_terminal_parameters(unsigned p) {
  char answer[sizeof kTerminalParameters];
  std::copy(std::begin(kTerminalParameters), std::end(kTerminalParameters), answer);
  // Index 2 is the first digit, after ESC and the bracket: p 0 keeps '2' and p 1 makes it '3'. The
  // caller lets only these two through, so it stays one digit.
  answer[2] = static_cast<char>(answer[2] + p);
  send_answer(answer, sizeof answer - 1);
}

void Terminal::report_cursor() {
  char answer[32];
  // Two ints of at most 11 characters each, the four fixed characters and the terminator need 27
  // bytes, so nothing is cut and length is the number of bytes to send.
  const int length = std::snprintf(answer, sizeof answer, "\x1b[%d;%dR", cursor_.y + 1, cursor_.x + 1);
  send_answer(answer, static_cast<std::size_t>(length));
}

}  // namespace zelbar
