// Control sequences (ESC [ or 0x9B, parameters, intermediate, final byte):
// cursor motion, erasing and editing, margins, modes, renditions, the
// conformance level and the reports.
#include <algorithm>
#include <cstdio>
#include <string>

#include "terminal/cell_runs.h"
#include "terminal/terminal.h"

namespace zelbar {

namespace {

constexpr char kTerminalParameters[] = "\x1b[2;1;1;112;112;1;0x";

}  // namespace

void Terminal::start_csi() {
  state_ = ParserState::CSI_PARAMS;
  params_[0] = 0;
  param_count_ = 1;
  intermediate_ = 0;
}

void Terminal::csi_byte(unsigned char b) {
  if (b >= '0' && b <= '9') {
    if (param_count_ <= kMaxParams) {
      unsigned& p = params_[param_count_ - 1];
      p = std::min(p * 10 + (b - '0'), kMaxParamValue);
    }
  } else if (b == ';') {
    if (param_count_ < kMaxParams) params_[param_count_] = 0;
    if (param_count_ < INT32_MAX) ++param_count_;
  } else if (b < 0x40) {
    intermediate_ = intermediate_ != 0 ? -1 : (b == '?' ? 1 : b);
  } else {
    state_ = ParserState::TEXT;
    run_csi(b);
  }
}

void Terminal::run_csi(unsigned char final_byte) {
  if (final_byte == 'm' && intermediate_ == 0) {
    select_graphic_rendition();  // by far the commonest
  } else if (intermediate_ == 0) {
    run_plain_csi(final_byte);
  } else {
    run_intermediate_csi(final_byte);
  }
}

void Terminal::run_plain_csi(unsigned char final_byte) {
  const int n = static_cast<int>(param_n(0));
  const int x = cursor_x_, y = cursor_y_;
  auto moved = [&] { output_since_update_ = true; };
  switch (final_byte) {
    case '@':
      if (feature(FEAT_EDITING)) terminal_insert_cells(n), moved();
      break;
    case 'A': place_cursor(x, y - n, 1), moved(); break;
    case 'B': place_cursor(x, y + n, 1), moved(); break;
    case 'C': place_cursor(x + n, y, 1), moved(); break;
    case 'D': place_cursor(x - n, y, 1), moved(); break;
    case 'E':
      if (feature(FEAT_CURSOR_EXTRA)) place_cursor(0, y + n, 1), moved();
      break;
    case 'F':
      if (feature(FEAT_CURSOR_EXTRA)) place_cursor(0, y - n, 1), moved();
      break;
    case 'G':
    case '`':
      if (feature(FEAT_CURSOR_EXTRA)) place_cursor(n - 1, y, 0), moved();
      break;
    case 'H':
    case 'f': cup(n, static_cast<int>(param_n(1))), moved(); break;
    case 'J': erase_in_display(param(0)), moved(); break;
    case 'K': erase_in_line(param(0)), moved(); break;
    case 'L':
      if (feature(FEAT_EDITING) && y <= bottom_margin_) scroll_rows(y, bottom_margin_, -n, false), moved();
      break;
    case 'M':
      if (feature(FEAT_EDITING) && y <= bottom_margin_) scroll_rows(y, bottom_margin_, n, true), moved();
      break;
    case 'P':
      if (feature(FEAT_EDITING)) terminal_insert_cells(-n), moved();
      break;
    case 'X':
      if (feature(FEAT_ESCAPES)) erase_characters(n), moved();
      break;
    case 'a':
      if (feature(FEAT_CURSOR_EXTRA)) place_cursor(x + n, y, 1), moved();
      break;
    case 'c':
      if (feature(FEAT_VT100)) send_device_attributes();
      break;
    case 'd':
      if (feature(FEAT_CURSOR_EXTRA)) {
        place_cursor(x, (origin_mode_ ? top_margin_ : 0) + n - 1, origin_mode_ ? 2 : 0);
        moved();
      }
      break;
    case 'e':
      if (feature(FEAT_CURSOR_EXTRA)) place_cursor(x, y + n, 1), moved();
      break;
    case 'g':
      if (feature(FEAT_VT100) && param_count_ == 1) {
        if (param(0) == 0) tab_stops_[x] = 0;
        if (param(0) == 3) std::fill(tab_stops_.begin(), tab_stops_.end(), 0);
      }
      break;
    case 'h':
    case 'l':
      if (feature(FEAT_VT100)) {
        for (int i = 0; i < stored_params(); ++i) set_mode(params_[i], false, final_byte == 'h');
      }
      break;
    case 'm': select_graphic_rendition(); break;
    case 'n':
      // An answer may be echoed back into the interpreter: decide first.
      if (param(0) == 5) {
        send_status_ok();
      } else if (param(0) == 6) {
        report_cursor();
      }
      break;
    case 'r':
      if (feature(FEAT_VT100) && param_count_ <= 2) set_margins(), moved();
      break;
    case 's': cursor_save(); break;
    case 't':
      if (feature(FEAT_PAGE_SIZE) && param_count_ <= 1 && (param(0) == 0 || param(0) >= 24))
        request_page_size(cols_, param(0) == 0 ? 24 : static_cast<int>(param(0)));
      break;
    case 'u': cursor_restore(), moved(); break;
    case 'x':
      if (feature(FEAT_VT100) && param(0) <= 1) answer_terminal_parameters(param(0));
      break;
    default: break;
  }
}

void Terminal::run_intermediate_csi(unsigned char final_byte) {
  const unsigned p = param(0);
  switch (intermediate_) {
    case 1:  // '?'
      if ((final_byte == 'h' || final_byte == 'l') && feature(FEAT_VT100)) {
        for (int i = 0; i < stored_params(); ++i) set_private_mode(params_[i], final_byte == 'h');
      }
      break;
    case '*':
      if (final_byte == '|' && feature(FEAT_SCREEN_LINES) && param_count_ == 1 && p > 0)
        request_page_size(cols_, static_cast<int>(p));
      break;
    case '$':
      if (final_byte == '|' && feature(FEAT_PAGE_SIZE) && param_count_ <= 1)
        request_page_size(p == 0 ? config_.TermWidth : static_cast<int>(p), rows_);
      break;
    case '"':
      if (final_byte == 'p') set_conformance_level();
      break;
    case '=':
      if (final_byte == 'E' || final_byte == 'L') console_mode(final_byte);
      break;
    default: break;
  }
}

void Terminal::cup(int row, int column) {
  const int base = origin_mode_ ? top_margin_ : 0;
  place_cursor(column - 1, base + row - 1, origin_mode_ ? 2 : 0);
}

void Terminal::erase_in_display(unsigned how) {
  erase_area(false, how == 1 || how == 2, how == 0 || how == 2);
  view_to_bottom();
}

void Terminal::erase_in_line(unsigned how) { erase_area(true, how == 1 || how == 2, how == 0 || how == 2); }

void Terminal::erase_characters(int n) {
  n = std::min(n, cols_ - cursor_x_);
  const int from = cursor_position();
  clear_selection_if_touched(from, from + n);
  Cell* row = screen_line(cursor_y_);
  fill_cells(row + cursor_x_, static_cast<std::size_t>(n), blank_cell_);
}

void Terminal::set_margins() {
  const int top = static_cast<int>(param_n(0)) - 1;
  const int bottom = std::min(static_cast<int>(param(1) == 0 ? rows_ : param(1)) - 1, rows_ - 1);
  if (top >= bottom) return;
  top_margin_ = top;
  bottom_margin_ = bottom;
  cursor_x_ = 0;
  cursor_y_ = origin_mode_ ? top : 0;
  wrap_pending_ = false;
}

void Terminal::request_page_size(int columns, int rows) {
  platform_.window_request_size(columns, rows, false);
  clear_selection();
}

void Terminal::select_graphic_rendition() {
  const bool rendition = feature(FEAT_RENDITION);
  const bool console_or_8 = console_or_8bit();
  Cell attr = current_attr_;
  for (int i = 0; i < stored_params(); ++i) {
    const unsigned p = params_[i];
    switch (p) {
      case 0: attr = ATTR_DEFAULT; break;
      case 1:
        if (rendition) attr |= ATTR_BOLD;
        break;
      case 4:
        if (rendition) attr |= ATTR_UNDERLINE;
        break;
      case 5:
        if (rendition) attr |= ATTR_BLINK;
        break;
      case 7: attr |= ATTR_REVERSE; break;
      case 21:
        if (rendition && feature(FEAT_CONSOLE)) attr |= ATTR_UNDERLINE;
        break;
      case 22:
        if (console_or_8) attr &= ~ATTR_BOLD;
        break;
      case 24:
        if (console_or_8) attr &= ~ATTR_UNDERLINE;
        break;
      case 25:
        if (console_or_8) attr &= ~ATTR_BLINK;
        break;
      case 27:
        if (console_or_8) attr &= ~ATTR_REVERSE;
        break;
      case 30: case 31: case 32: case 33: case 34: case 35: case 36: case 37:
        attr = (attr & ~ATTR_FG_MASK) | (static_cast<Cell>(p - 30) << ATTR_FG_SHIFT);
        break;
      case 39: attr = (attr & ~ATTR_FG_MASK) | (static_cast<Cell>(DEFAULT_FG) << ATTR_FG_SHIFT); break;
      case 40: case 41: case 42: case 43: case 44: case 45: case 46: case 47:
        attr = (attr & ~ATTR_BG_MASK) | (static_cast<Cell>(p - 40) << ATTR_BG_SHIFT);
        break;
      case 49: attr = (attr & ~ATTR_BG_MASK) | (static_cast<Cell>(DEFAULT_BG) << ATTR_BG_SHIFT); break;
      default: break;
    }
  }
  current_attr_ = attr;
  // The erase colour keeps the blink bit too.
  if (erase_with_background_) blank_cell_ = (current_attr_ & (ATTR_COLOURS | ATTR_BLINK)) | 0x20;
}

void Terminal::set_mode(unsigned number, bool private_mode, bool on) {
  if (private_mode) {
    set_private_mode(number, on);
    return;
  }
  switch (number) {
    case 4:
      if (feature(FEAT_EDITING)) screen_insert_mode_ = on;
      break;
    case 12:
      if (console_or_8bit()) {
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
    case 2: vt52_mode_ = !on; break;
    case 3:
      clear_selection();
      platform_.window_request_size(on ? 132 : 80, rows_, true);
      wide_mode_ = on;
      break;
    case 5:
      reverse_video_ = on;
      output_since_update_ = true;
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

void Terminal::set_conformance_level() {
  switch (param(0)) {
    case 0:
    case 41: conformance_ = FEAT_ALL; break;
    case 40: conformance_ &= 0x01FF; break;
    case 42: conformance_ = 0x1001; break;
    case 50: {
      std::string answer = "\x1b[?";
      for (int i = 1; i < stored_params(); ++i) {
        if (i > 1) answer += ';';
        answer += std::to_string(params_[i]);
      }
      answer += 'c';
      if (answer.size() <= kDeviceAttributesSize) device_attributes_answer_ = answer;
      break;
    }
    case 61: conformance_ = (conformance_ & ~0x01F0u) | 0x000F; break;
    case 62: conformance_ = (conformance_ & ~0x01E0u) | 0x001F; break;
    case 63:
    case 64:
    case 65:
    case 66:
    case 67:
    case 68:
    case 69: conformance_ |= 0x01FF; break;
    default: break;
  }
}

void Terminal::console_mode(unsigned char final_byte) {
  if (!feature(FEAT_CONSOLE)) return;
  if (final_byte == 'E') {
    text_blinks_ = param(0) >= 1;
    return;
  }
  blank_cell_ = CELL_BLANK;
  erase_with_background_ = param(0) == 0;
  if (erase_with_background_) blank_cell_ = (current_attr_ & ATTR_COLOURS) | 0x20;
}

void Terminal::answer_terminal_parameters(unsigned p) {
  char answer[sizeof kTerminalParameters];
  std::copy(std::begin(kTerminalParameters), std::end(kTerminalParameters), answer);
  answer[2] = static_cast<char>(answer[2] + p);
  send_answer(answer, sizeof answer - 1);
}

void Terminal::report_cursor() {
  char answer[32];
  const int length = std::snprintf(answer, sizeof answer, "\x1b[%d;%dR", cursor_y_ + 1, cursor_x_ + 1);
  send_answer(answer, static_cast<std::size_t>(length));
}

}  // namespace zelbar
