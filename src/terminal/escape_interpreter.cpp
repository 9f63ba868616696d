// The escape interpreter: control characters, printing, ESC sequences and
// VT52 mode. CSI sequences are in csi_sequences.cpp, operating system
// commands in osc_sequences.cpp. The parser keeps its state between calls,
// so any sequence may arrive cut at any byte.
#include <algorithm>
#include <array>

#include "terminal/cell_runs.h"
#include "terminal/terminal.h"

namespace zelbar {

namespace {

constexpr bool is_control(unsigned char b) { return b < 0x20 || b == 0x7F || (b >= 0x80 && b < 0xA0); }

// Bytes printed in the TEXT state, indexed by byte; with 8-bit controls
// 0x80-0x9F are controls, without them they print.
constexpr std::array<bool, 256> make_printable(bool eight_bit_controls) {
  std::array<bool, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    table[b] = !is_control(byte) || (byte >= 0x80 && !eight_bit_controls);
  }
  return table;
}
constexpr std::array<bool, 256> kPrintableWith8BitControls = make_printable(true);
constexpr std::array<bool, 256> kPrintableWithout8BitControls = make_printable(false);

// Writes printable bytes as cells, at most room of them, and returns how
// many. Plain ASCII without translation goes sixteen bytes at a time.
std::size_t write_cells(Cell* row, const unsigned char* from, std::size_t available, std::size_t room,
                        Cell attr, bool identity, const ByteTable& translate,
                        const std::array<bool, 256>& printable) {
  std::size_t k = 0;
  if (identity) {
    std::size_t run = 0;
    while (run + 16 <= available) {
      const int prefix = ascii_graphics_prefix16(from + run);
      run += static_cast<std::size_t>(prefix);
      if (prefix < 16 || run >= room) break;
    }
    run = std::min(run, room);
    for (; k + 16 <= run; k += 16) store_cells16(row + k, from + k, attr);
    store_cells_short(row + k, from + k, run - k, attr);
    k = run;
  }
  while (k < room && printable[from[k]]) {
    row[k] = attr | translate[from[k]];
    ++k;
  }
  return k;
}

constexpr char kAnswerback[] = "Zelbar";
constexpr char kStatusOk[] = "\x1b[0n";
constexpr char kVt52Identify[] = "\x1b/Z";

}  // namespace

void Terminal::terminal_flush(const unsigned char* bytes, std::size_t count) {
  if (rows_ <= 0) return;  // no screen before the first resize
  ++flush_depth_;
  text_wanted_known_ = false;
  translate_ = &incoming_translation(config_);
  std::size_t i = 0;
  while (i < count) {
    const unsigned char b = bytes[i];
    if (state_ == ParserState::TEXT) {
      std::size_t done = 0;
      if (b >= 0x20) {
        done = print_run(bytes + i, count - i);
      } else if (b == 0x1B) {
        done = print_csi_fast(bytes + i, count - i);
      } else if ((b == '\r' || b == '\n') && !selection_exists()) {
        // Line ends, the commonest controls, without the general dispatch.
        b == '\r' ? carriage_return() : line_feed(b);
        done = 1;
      }
      if (done > 0) {
        i += done;
        continue;
      }
    }
    process_byte(b);
    ++i;
  }
  --flush_depth_;
  if (flush_depth_ == 0) ring_bells();
}

void Terminal::process_byte(unsigned char b) {
  if (is_control(b) && state_ <= ParserState::OSC_CLASS_NUMBER && (b < 0x80 || feature(FEAT_8BIT))) {
    execute_control(b);
  } else {
    switch (state_) {
      case ParserState::TEXT: print_byte(b); break;
      case ParserState::ESCAPE: escape_byte(b); break;
      case ParserState::CSI_PARAMS: csi_byte(b); break;
      case ParserState::OSC_NUMBER: osc_number_byte(b); break;
      case ParserState::OSC_CLASS_NUMBER: osc_class_number_byte(b); break;
      case ParserState::ESC_SPACE: state_ = ParserState::TEXT; break;
      case ParserState::DESIGNATE_G0: designate_byte(0, b); break;
      case ParserState::DESIGNATE_G1: designate_byte(1, b); break;
      case ParserState::OSC_PALETTE: osc_palette_byte(b); break;
      case ParserState::OSC_STRING: osc_string_byte(b); break;
      case ParserState::OSC_STRING_ESC:
        if (b == '\\') {
          finish_osc();
        } else {
          escape_byte(b);
        }
        break;
      case ParserState::ESC_HASH: esc_hash_byte(b); break;
      case ParserState::VT52_ESCAPE: vt52_escape_byte(b); break;
      case ParserState::VT52_ROW:
        state_ = ParserState::VT52_COLUMN;
        place_cursor(cursor_x_, b - 32, 0);
        output_since_update_ = true;
        break;
      case ParserState::VT52_COLUMN:
        state_ = ParserState::TEXT;
        place_cursor(b - 32, cursor_y_, 0);
        output_since_update_ = true;
        break;
    }
  }
  if (selection_exists()) clear_selection_if_touched(cursor_position(), cursor_position() + 1);
}

// --- Printing ------------------------------------------------------------------------------------------

// The common case taken a stretch at a time: plain bytes in the ASCII set,
// no insert mode, no selection to watch and no log to feed. Returns how many
// bytes it printed; 0 leaves the byte to print_byte.
std::size_t Terminal::print_run(const unsigned char* bytes, std::size_t count) {
  const auto& printable = feature(FEAT_8BIT) ? kPrintableWith8BitControls : kPrintableWithout8BitControls;
  if (!printable[bytes[0]] || screen_insert_mode_ || selection_state_ != SelectionState::NONE ||
      charset_designation_[active_charset_] != CHARSET_ASCII || screen_text_wanted())
    return 0;
  const ByteTable& translate = *translate_;
  const bool identity = translate_ == &kIdentityBytes;
  const Cell attr = current_attr_;
  const int last = cols_ - 1;
  std::size_t i = 0;
  while (i < count && printable[bytes[i]]) {
    if (wrap_pending_) {
      screen_line(cursor_y_)[cols_] |= ATTR_WRAPPED;
      index_down();
      cursor_x_ = 0;
    }
    const int x = cursor_x_;
    // Cells that can be written before the last column.
    const std::size_t room = std::min<std::size_t>(count - i, static_cast<std::size_t>(last - x));
    const std::size_t k = write_cells(screen_line(cursor_y_) + x, bytes + i, count - i, room, attr,
                                      identity, translate, printable);
    i += k;
    cursor_x_ = x + static_cast<int>(k);
    if (cursor_x_ < last || i == count || !printable[bytes[i]]) continue;
    // At the last column: the cell is written, the cursor stays.
    Cell& last_cell = screen_line(cursor_y_)[last];
    last_cell = attr | translate[bytes[i++]];
    wrap_pending_ = auto_wrap_;
    if (!auto_wrap_) {
      while (i < count && printable[bytes[i]]) last_cell = attr | translate[bytes[i++]];
    }
  }
  output_since_update_ = true;
  return i;
}

// A whole ESC [ sequence of digits and semicolons (a leading '?' allowed)
// read in one go; the same as byte by byte, since nothing acts before the
// final byte. Anything unusual, a sequence cut by the end of the bytes or a
// selection to watch leaves it to the byte-by-byte parser (returns 0).
std::size_t Terminal::print_csi_fast(const unsigned char* bytes, std::size_t count) {
  if (count < 3 || bytes[1] != '[' || vt52_mode_ || !feature(FEAT_ESCAPES) || selection_exists()) return 0;
  std::size_t j = 2;
  start_csi();
  if (bytes[j] == '?') {
    intermediate_ = 1;
    ++j;
  }
  for (; j < count; ++j) {
    const unsigned char b = bytes[j];
    if (b >= '0' && b <= '9') {
      if (param_count_ <= kMaxParams) {
        unsigned& p = params_[param_count_ - 1];
        p = std::min(p * 10 + (b - '0'), kMaxParamValue);
      }
    } else if (b == ';') {
      if (param_count_ < kMaxParams) params_[param_count_] = 0;
      if (param_count_ < INT32_MAX) ++param_count_;
    } else if (b >= 0x40 && b < 0x7F) {
      break;
    } else {
      state_ = ParserState::TEXT;
      return 0;
    }
  }
  state_ = ParserState::TEXT;
  if (j == count) return 0;
  run_csi(bytes[j]);
  return j + 1;
}

// Whether a log takes printed text; asked again at every flush and after
// every answer, which may have run engine commands. Logging itself does not
// open or close logs.
bool Terminal::screen_text_wanted() {
  if (!text_wanted_known_) {
    text_wanted_ = host_.screen_text_wanted();
    text_wanted_known_ = true;
  }
  return text_wanted_;
}

void Terminal::print_byte(unsigned char b) {
  if (wrap_pending_) {
    screen_line(cursor_y_)[cols_] |= ATTR_WRAPPED;
    index_down();
    cursor_x_ = 0;
  }
  if (screen_insert_mode_) terminal_insert_cells(1);
  if (selection_exists()) clear_selection_if_touched(cursor_position(), cursor_position() + 1);
  const Cell designation = charset_designation_[active_charset_];
  bool logged = false;
  Cell cell;
  if (designation == CHARSET_UK && b == '#') {
    cell = current_attr_ | ATTR_LINEDRAW | 0x7D;  // drawn as a pound sign
  } else if (designation == CHARSET_LINEDRAW && b >= 0x5F && b <= 0x7F) {
    cell = b == 0x5F ? (current_attr_ | 0x20) : (current_attr_ | ATTR_LINEDRAW | b);
  } else {
    cell = current_attr_ | (*translate_)[b];
    if (b <= 0x7F && designation == CHARSET_UK) cell |= ATTR_UK;
    logged = true;
  }
  write_printed_cell(cell);
  if (logged && screen_text_wanted()) host_.log_screen_text(&b, 1, false);
}

void Terminal::write_printed_cell(Cell cell) {
  screen_line(cursor_y_)[cursor_x_] = cell;
  if (cursor_x_ == cols_ - 1) {
    wrap_pending_ = auto_wrap_;
  } else {
    ++cursor_x_;
  }
  output_since_update_ = true;
}

// --- Controls -------------------------------------------------------------------------------------------

void Terminal::execute_control(unsigned char b) {
  auto needs = [&](ConformanceMask bits) {
    if (feature(bits)) return true;
    state_ = ParserState::TEXT;
    return false;
  };
  switch (b) {
    case 0x05:
      if (needs(FEAT_CONSOLE)) send_answer(kAnswerback, sizeof kAnswerback - 1);
      break;
    case 0x07:
      if (bell_count_ <= 6) ++bell_count_;
      if (bell_count_ > 6) bell_overload_ = true;
      view_to_bottom();
      break;
    case 0x08:
      if (cursor_x_ == 0 && cursor_y_ == 0) break;
      if (cursor_x_ == 0) {
        --cursor_y_;
        cursor_x_ = cols_ - 1;
      } else if (wrap_pending_) {
        wrap_pending_ = false;
      } else {
        --cursor_x_;
      }
      output_since_update_ = true;
      break;
    case 0x09: horizontal_tab(); break;
    case 0x0A: line_feed(b); break;
    case 0x0B:
    case 0x0C:
      if (needs(FEAT_VT100)) line_feed(b);
      break;
    case 0x0D: carriage_return(); break;
    case 0x0E:
      if (needs(FEAT_VT100)) active_charset_ = 1;
      break;
    case 0x0F:
      if (needs(FEAT_VT100)) active_charset_ = 0;
      break;
    case 0x1B:
      if (vt52_mode_) {
        state_ = ParserState::VT52_ESCAPE;
      } else {
        state_ = feature(FEAT_ESCAPES) ? ParserState::ESCAPE : ParserState::TEXT;
      }
      break;
    case 0x7F:
      if (!needs(FEAT_CONSOLE)) break;
      if (cursor_x_ > 0 && !wrap_pending_) --cursor_x_;
      wrap_pending_ = false;
      screen_line(cursor_y_)[cursor_x_] = current_attr_ | 0x20;
      break;
    case 0x9B: start_csi(); break;
    case 0x9D:
      if (needs(FEAT_CONSOLE)) start_osc();
      break;
    default: break;
  }
}

void Terminal::horizontal_tab() {
  const bool sized = cell_line_size(screen_line(cursor_y_)[cols_]) != LINE_NORMAL;
  const int limit = std::max(sized ? cols_ / 2 - 1 : cols_ - 1, 0);
  int x = cursor_x_ + 1;
  while (x < cols_ - 1 && !tab_stops_[x]) ++x;
  x = std::min(x, limit);
  const int from = cursor_position();
  cursor_x_ = x;
  clear_selection_if_touched(std::min(from, cursor_position()), std::max(from, cursor_position()) + 1);
  output_since_update_ = true;
}

void Terminal::carriage_return() {
  cursor_x_ = 0;
  wrap_pending_ = false;
  paste_hold_ = false;
  output_since_update_ = true;
}

void Terminal::line_feed(unsigned char b) {
  if (screen_text_wanted()) host_.log_screen_text(&b, 1, true);
  index_down();
  if (config_.LFImpliesCR) cursor_x_ = 0;
  paste_hold_ = false;
  output_since_update_ = true;
}

// At the end of each flush: one to four bells sound (three or more as the
// alarm), more are noise; beyond six the bell stays silent until a flush
// comes without any.
void Terminal::ring_bells() {
  const int k = bell_count_;
  bell_count_ = 0;
  if (bell_overload_) {
    if (k == 0) bell_overload_ = false;
    return;
  }
  if (k >= 1 && k <= 4 && config_.Beep) platform_.window_beep(k / 3);
}

void Terminal::send_answer(const char* bytes, std::size_t count) {
  text_wanted_known_ = false;
  host_.send_typed(reinterpret_cast<const unsigned char*>(bytes), count);
}

void Terminal::send_device_attributes() { send_answer(device_attributes_answer_); }

// --- ESC sequences ----------------------------------------------------------------------------------------

void Terminal::escape_byte(unsigned char b) {
  state_ = ParserState::TEXT;
  auto needs = [&](ConformanceMask bits) { return feature(bits); };
  switch (b) {
    case ' ':
      if (needs(FEAT_8BIT)) state_ = ParserState::ESC_SPACE;
      break;
    case '#':
      if (needs(FEAT_VT100)) state_ = ParserState::ESC_HASH;
      break;
    case '(':
      if (needs(FEAT_VT100)) state_ = ParserState::DESIGNATE_G0;
      break;
    case ')':
      if (needs(FEAT_VT100)) state_ = ParserState::DESIGNATE_G1;
      break;
    case '7':
      if (needs(FEAT_VT100)) cursor_save();
      break;
    case '8':
      if (needs(FEAT_VT100)) {
        cursor_restore();
        output_since_update_ = true;
      }
      break;
    case '=':
      if (needs(FEAT_VT100)) app_keypad_ = true;
      break;
    case '>':
      if (needs(FEAT_VT100)) app_keypad_ = false;
      break;
    case 'D':
      if (needs(FEAT_VT100)) {
        index_down();
        output_since_update_ = true;
      }
      break;
    case 'E':
      if (needs(FEAT_VT100)) {
        cursor_x_ = 0;
        index_down();
        output_since_update_ = true;
      }
      break;
    case 'H':
      if (needs(FEAT_VT100)) tab_stops_[cursor_x_] = 1;
      break;
    case 'M':
      if (needs(FEAT_VT100)) {
        reverse_index();
        output_since_update_ = true;
      }
      break;
    case 'Z':
      if (needs(FEAT_VT100)) send_device_attributes();
      break;
    case '[': start_csi(); break;
    case ']':
      if (needs(FEAT_CONSOLE)) start_osc();
      break;
    case 'c':
      if (needs(FEAT_VT100)) full_reset();
      break;
    default: break;
  }
}

void Terminal::full_reset() {
  reset_state();
  if (wide_mode_) {
    platform_.window_request_size(80, rows_, true);
    wide_mode_ = false;
  }
  view_to_bottom();
  output_since_update_ = true;
}

void Terminal::designate_byte(int set, unsigned char b) {
  if (b == '%' && feature(FEAT_8BIT)) return;  // the next byte designates
  state_ = ParserState::TEXT;
  charset_designation_[set] = b == '0' ? CHARSET_LINEDRAW : b == 'A' ? CHARSET_UK : CHARSET_ASCII;
}

void Terminal::esc_hash_byte(unsigned char b) {
  state_ = ParserState::TEXT;
  int line_size;
  switch (b) {
    case '3': line_size = LINE_DOUBLE_TOP; break;
    case '4': line_size = LINE_DOUBLE_BOTTOM; break;
    case '5': line_size = LINE_NORMAL; break;
    case '6': line_size = LINE_DOUBLE_WIDTH; break;
    case '8': fill_alignment_pattern(); return;
    default: return;
  }
  Cell& end = screen_line(cursor_y_)[cols_];
  end = (end & ~ATTR_LINE_SIZE) | (static_cast<Cell>(line_size) << ATTR_LINE_SIZE_SHIFT);
}

// DECALN: the whole screen, end cells included, filled with E.
void Terminal::fill_alignment_pattern() {
  for (int y = 0; y < rows_; ++y) fill_line(screen_top_ + y, ATTR_DEFAULT | 'E', true);
  view_to_bottom();
  clear_selection_if_touched(cell_position(screen_top_, 0), cell_position(screen_top_ + rows_, 0));
  output_since_update_ = true;
}

// --- VT52 mode ------------------------------------------------------------------------------------------------

void Terminal::vt52_escape_byte(unsigned char b) {
  output_since_update_ = true;
  state_ = ParserState::TEXT;
  switch (b) {
    case '<': vt52_mode_ = false; break;
    case '=': app_keypad_ = true; break;
    case '>': app_keypad_ = false; break;
    case 'A': place_cursor(cursor_x_, cursor_y_ - 1, 1); break;
    case 'B': place_cursor(cursor_x_, cursor_y_ + 1, 1); break;
    case 'C': place_cursor(cursor_x_ + 1, cursor_y_, 1); break;
    case 'D': place_cursor(cursor_x_ - 1, cursor_y_, 1); break;
    case 'F':
      charset_designation_[0] = CHARSET_LINEDRAW;
      active_charset_ = 0;
      break;
    case 'G':
      charset_designation_[0] = CHARSET_ASCII;
      active_charset_ = 0;
      break;
    case 'H': place_cursor(0, 0, 0); break;
    case 'I':
      if (cursor_y_ == 0) {
        scroll_rows(0, rows_ - 1, -1, true);
      } else {
        --cursor_y_;
      }
      wrap_pending_ = false;
      break;
    case 'J':
      erase_area(false, false, true);
      view_to_bottom();
      break;
    case 'K': erase_area(true, false, true); break;
    case 'Y': state_ = ParserState::VT52_ROW; break;
    case 'Z': send_answer(kVt52Identify, sizeof kVt52Identify - 1); break;
    default: break;
  }
}

void Terminal::send_status_ok() { send_answer(kStatusOk, sizeof kStatusOk - 1); }

}  // namespace zelbar
