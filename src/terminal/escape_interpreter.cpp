// The state layer's side of the parser: printing, control characters, ESC
// sequences and VT52 mode. CSI sequences are in csi_sequences.cpp,
// operating system commands in osc_sequences.cpp.
#include <algorithm>

#include "terminal/cell_runs.h"
#include "terminal/escape_parser_impl.h"
#include "terminal/sequence_names.h"
#include "terminal/terminal.h"

namespace zelbar {

namespace {

// Writes count printable bytes as cells; plain ASCII without translation
// goes sixteen bytes at a time.
void write_cells(Cell* row, const unsigned char* from, std::size_t count, Cell attr, bool identity,
                 const ByteTable& translate) {
  if (identity) {
    std::size_t k = 0;
    for (; k + 16 <= count; k += 16) store_cells16(row + k, from + k, attr);
    store_cells_short(row + k, from + k, count - k, attr);
    return;
  }
  for (std::size_t k = 0; k < count; ++k) row[k] = attr | translate[from[k]];
}

constexpr char kAnswerback[] = "Zelbar";
constexpr char kVt52Identify[] = "\x1b/Z";

}  // namespace

template class EscapeParser<Terminal>;

void Terminal::terminal_flush(const unsigned char* bytes, std::size_t count) {
  if (rows() <= 0) return;  // no screen before the first resize
  begin_flush();
  // A selection is cleared as soon as the cursor touches it, so while one
  // exists every byte is followed by that check.
  std::size_t i = 0;
  while (i < count && selection_exists()) {
    parser_.feed(bytes + i++, 1);
    if (selection_exists()) clear_selection_if_touched(cursor_position(), cursor_position() + 1);
  }
  if (i < count) parser_.feed(bytes + i, count - i);
  end_flush();
}

void Terminal::apply_events(const std::function<void(ParserSink&)>& produce) {
  if (rows() <= 0) return;
  begin_flush();
  produce(*this);
  end_flush();
}

void Terminal::begin_flush() {
  ++flush_depth_;
  text_wanted_known_ = false;
  const bool utf8 = session_uses_utf8(config_);
  if (utf8 != utf8_) {
    utf8_ = utf8;
    parser_.set_utf8(utf8);
    utf8_decoder_.reset();
  }
  // The code-page translations are for 8-bit sets only.
  translate_ = utf8_ ? &kIdentityBytes : &incoming_translation(config_);
}

void Terminal::end_flush() {
  --flush_depth_;
  if (flush_depth_ == 0) ring_bells();
}

void Terminal::set_conformance(ConformanceMask features) {
  conformance_ = features;
  parser_.set_conformance(features);
}

void Terminal::set_vt52_mode(bool on) {
  vt52_mode_ = on;
  parser_.set_vt52(on);
}

// --- Printing ------------------------------------------------------------------------------------------

// The common case is taken a stretch at a time: the ASCII set, no insert
// mode, no selection to watch and no log to feed. Anything else goes a
// byte at a time.
void Terminal::print(const unsigned char* bytes, std::size_t count) {
  if (utf8_) return print_utf8(bytes, count);
  print_8bit(bytes, count);
}

void Terminal::print_8bit(const unsigned char* bytes, std::size_t count) {
  if (screen_insert_mode_ || selection_state_ != SelectionState::NONE ||
      charset_designation_[active_charset_] != CHARSET_ASCII || screen_text_wanted()) {
    for (std::size_t i = 0; i < count; ++i) print_byte(bytes[i]);
    return;
  }
  const ByteTable& translate = *translate_;
  const bool identity = translate_ == &kIdentityBytes;
  const Cell attr = current_attr_;
  const int last = cols() - 1;
  std::size_t i = 0;
  while (i < count) {
    take_pending_wrap();
    const int x = cursor_.x;
    // Cells that can be written before the last column.
    const std::size_t room = std::min<std::size_t>(count - i, static_cast<std::size_t>(last - x));
    if (utf8_) split_wide_edges(screen_line(cursor_.y), x, static_cast<int>(room));
    write_cells(screen_line(cursor_.y) + x, bytes + i, room, attr, identity, translate);
    i += room;
    cursor_.x = x + static_cast<int>(room);
    if (cursor_.x < last || i == count) continue;
    // At the last column the cell is written and the cursor stays; without
    // auto wrap the rest of the run overwrites that cell.
    if (!auto_wrap_) i = count - 1;
    if (utf8_) split_wide_edges(screen_line(cursor_.y), last, 1);
    screen_line(cursor_.y)[last] = attr | translate[bytes[i++]];
    wrap_pending_ = auto_wrap_;
  }
  output_since_update_ = true;
}

// The one pending-wrap step: the row is marked as continued and the cursor
// goes to the start of the next.
void Terminal::take_pending_wrap() {
  if (!wrap_pending_) return;
  screen_line(cursor_.y)[cols()] |= ATTR_WRAPPED;
  index_down();
  cursor_.x = 0;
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
  take_pending_wrap();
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
  if (utf8_) split_wide_edges(screen_line(cursor_.y), cursor_.x, 1);
  screen_line(cursor_.y)[cursor_.x] = cell;
  if (cursor_.x == cols() - 1) {
    wrap_pending_ = auto_wrap_;
  } else {
    ++cursor_.x;
  }
  output_since_update_ = true;
  if (logged && screen_text_wanted()) host_.log_screen_text(&b, 1, false);
}

// --- Controls -------------------------------------------------------------------------------------------

void Terminal::control(unsigned char byte) {
  end_partial_character();
  switch (byte) {
    case ctl::ENQ: send_answer(kAnswerback, sizeof kAnswerback - 1); break;
    case ctl::BEL:
      if (bell_count_ <= 6) ++bell_count_;
      if (bell_count_ > 6) bell_overload_ = true;
      view_to_bottom();
      break;
    case ctl::BS: backspace(); break;
    case ctl::HT: horizontal_tab(); break;
    case ctl::LF:
    case ctl::VT:
    case ctl::FF: line_feed(byte); break;
    case ctl::CR: carriage_return(); break;
    case ctl::SO: active_charset_ = 1; break;
    case ctl::SI: active_charset_ = 0; break;
    case ctl::DEL:
      if (cursor_.x > 0 && !wrap_pending_) --cursor_.x;
      wrap_pending_ = false;
      screen_line(cursor_.y)[cursor_.x] = current_attr_ | 0x20;
      break;
    default: break;
  }
}

void Terminal::backspace() {
  if (cursor_.x == 0 && cursor_.y == 0) return;
  if (cursor_.x == 0) {
    --cursor_.y;
    cursor_.x = cols() - 1;
  } else if (wrap_pending_) {
    wrap_pending_ = false;
  } else {
    --cursor_.x;
  }
  output_since_update_ = true;
}

void Terminal::horizontal_tab() {
  const bool sized = cell_line_size(screen_line(cursor_.y)[cols()]) != LINE_NORMAL;
  const int limit = std::max(sized ? cols() / 2 - 1 : cols() - 1, 0);
  int x = cursor_.x + 1;
  while (x < cols() - 1 && !tab_stops_[x]) ++x;
  x = std::min(x, limit);
  const int from = cursor_position();
  cursor_.x = x;
  clear_selection_if_touched(std::min(from, cursor_position()), std::max(from, cursor_position()) + 1);
  output_since_update_ = true;
}

void Terminal::carriage_return() {
  cursor_.x = 0;
  wrap_pending_ = false;
  paste_hold_ = false;
  output_since_update_ = true;
}

void Terminal::line_feed(unsigned char b) {
  if (screen_text_wanted()) host_.log_screen_text(&b, 1, true);
  index_down();
  if (config_.LFImpliesCR) cursor_.x = 0;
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
  if (answers_.size() + count > kMaxWaitingAnswers) return;
  queue_typed(bytes, count);
}

void Terminal::queue_typed(const char* bytes, std::size_t count) { answers_.append(bytes, count); }

void Terminal::terminal_deliver_answers() {
  if (flush_depth_ > 0 || answers_.empty()) return;
  // Only what waited before this call: answers to the echo of these wait
  // for the next step, so a loop of answers cannot hold the step forever.
  std::string delivering;
  delivering.swap(answers_);
  text_wanted_known_ = false;
  host_.send_typed(reinterpret_cast<const unsigned char*>(delivering.data()), delivering.size());
}

void Terminal::send_device_attributes() { send_answer(device_attributes_answer_); }

// --- ESC sequences ----------------------------------------------------------------------------------------

void Terminal::esc(const EscSequence& sequence) {
  end_partial_character();
  if (sequence.intermediate == esc::SCS_G0 || sequence.intermediate == esc::SCS_G1) {
    designate_charset(sequence.intermediate == esc::SCS_G0 ? 0 : 1, sequence.final_byte);
    return;
  }
  const bool vt100 = feature(FEAT_VT100);
  switch (esc_key(sequence.intermediate, sequence.final_byte)) {
    case esc::DECSC:
      if (vt100) cursor_save();
      break;
    case esc::DECRC:
      if (vt100) cursor_restore(), output_since_update_ = true;
      break;
    case esc::DECKPAM:
      if (vt100) app_keypad_ = true;
      break;
    case esc::DECKPNM:
      if (vt100) app_keypad_ = false;
      break;
    case esc::IND:
      if (vt100) index_down(), output_since_update_ = true;
      break;
    case esc::NEL:
      if (vt100) cursor_.x = 0, index_down(), output_since_update_ = true;
      break;
    case esc::HTS:
      if (vt100) tab_stops_[cursor_.x] = 1;
      break;
    case esc::RI:
      if (vt100) reverse_index(), output_since_update_ = true;
      break;
    case esc::DECID:
      if (vt100) send_device_attributes();
      break;
    case esc::RIS:
      if (vt100) full_reset();
      break;
    case esc::DECDHL_TOP: set_line_size(LINE_DOUBLE_TOP); break;
    case esc::DECDHL_BOTTOM: set_line_size(LINE_DOUBLE_BOTTOM); break;
    case esc::DECSWL: set_line_size(LINE_NORMAL); break;
    case esc::DECDWL: set_line_size(LINE_DOUBLE_WIDTH); break;
    case esc::DECALN: fill_alignment_pattern(); break;
    default: break;
  }
}

void Terminal::full_reset() {
  reset_state();
  if (wide_mode_) {
    platform_.window_request_size(80, rows(), true);
    wide_mode_ = false;
  }
  view_to_bottom();
  output_since_update_ = true;
}

void Terminal::designate_charset(int set, unsigned char final_byte) {
  charset_designation_[set] = final_byte == '0' ? CHARSET_LINEDRAW : final_byte == 'A' ? CHARSET_UK : CHARSET_ASCII;
}

void Terminal::set_line_size(int line_size) {
  Cell& end = screen_line(cursor_.y)[cols()];
  end = (end & ~ATTR_LINE_SIZE) | (static_cast<Cell>(line_size) << ATTR_LINE_SIZE_SHIFT);
}

// DECALN: the whole screen, end cells included, filled with E.
void Terminal::fill_alignment_pattern() {
  for (int y = 0; y < rows(); ++y) fill_line(screen_top() + y, ATTR_DEFAULT | 'E', true);
  view_to_bottom();
  clear_selection_if_touched(cell_position(screen_top(), 0), cell_position(screen_top() + rows(), 0));
  output_since_update_ = true;
}

// --- VT52 mode ------------------------------------------------------------------------------------------------

void Terminal::vt52(const Vt52Command& command) {
  end_partial_character();
  output_since_update_ = true;
  const CellPos at = cursor_;
  switch (command.final_byte) {
    case '<': set_vt52_mode(false); break;
    case '=': app_keypad_ = true; break;
    case '>': app_keypad_ = false; break;
    case 'A': place_cursor({at.x, at.y - 1}, CursorBounds::MARGINS_IF_IN); break;
    case 'B': place_cursor({at.x, at.y + 1}, CursorBounds::MARGINS_IF_IN); break;
    case 'C': place_cursor({at.x + 1, at.y}, CursorBounds::MARGINS_IF_IN); break;
    case 'D': place_cursor({at.x - 1, at.y}, CursorBounds::MARGINS_IF_IN); break;
    case 'F':
      charset_designation_[0] = CHARSET_LINEDRAW;
      active_charset_ = 0;
      break;
    case 'G':
      charset_designation_[0] = CHARSET_ASCII;
      active_charset_ = 0;
      break;
    case 'H': place_cursor({0, 0}, CursorBounds::SCREEN); break;
    case 'I':
      if (cursor_.y == 0) {
        scroll_rows({0, rows() - 1}, -1, ScrollSave::KEEP);
      } else {
        --cursor_.y;
      }
      wrap_pending_ = false;
      break;
    case 'J':
      erase_area(EraseScope::SCREEN, EraseExtent::TO_END);
      view_to_bottom();
      break;
    case 'K': erase_area(EraseScope::LINE, EraseExtent::TO_END); break;
    case 'Y':
      // The row lands first, as a real VT52 moves on each byte.
      place_cursor({at.x, command.row}, CursorBounds::SCREEN);
      if (selection_exists()) clear_selection_if_touched(cursor_position(), cursor_position() + 1);
      place_cursor({command.column, cursor_.y}, CursorBounds::SCREEN);
      break;
    case 'Z': send_answer(kVt52Identify, sizeof kVt52Identify - 1); break;
    default: break;
  }
}

}  // namespace zelbar
