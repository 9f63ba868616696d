// Operating system commands (ESC ] or 0x9D): window and icon titles, the
// palette entries and the character classes of word selection.
#include "terminal/terminal.h"

namespace zelbar {

namespace {

int palette_index_digit(unsigned char b) {
  if (b >= '0' && b <= '9') return b - '0';
  if (b >= 'A' && b <= 'K') return b - 'A' + 10;
  if (b >= 'a' && b <= 'k') return b - 'a' + 10;
  return -1;
}

int hex_digit(unsigned char b) {
  if (b >= '0' && b <= '9') return b - '0';
  if (b >= 'A' && b <= 'F') return b - 'A' + 10;
  if (b >= 'a' && b <= 'f') return b - 'a' + 10;
  return -1;
}

unsigned accumulate_digit(unsigned value, unsigned char digit) {
  const unsigned next = value * 10 + (digit - '0');
  return next > kMaxParamValue ? kMaxParamValue : next;
}

}  // namespace

void Terminal::start_osc() {
  state_ = ParserState::OSC_NUMBER;
  osc_number_ = 0;
  osc_class_mode_ = false;
}

void Terminal::osc_number_byte(unsigned char b) {
  if (b >= '0' && b <= '9') {
    osc_number_ = accumulate_digit(osc_number_, b);
  } else if (b == 'P') {
    state_ = ParserState::OSC_PALETTE;
    palette_count_ = 0;
  } else if (b == 'R') {
    state_ = ParserState::TEXT;
    platform_.window_reset_palette();
    terminal_invalidate_all();
  } else if (b == 'W') {
    state_ = ParserState::OSC_CLASS_NUMBER;
    osc_class_mode_ = true;
  } else if (b == 'L' && osc_number_ == 2) {
    osc_number_ = 1;
  } else {
    state_ = ParserState::OSC_STRING;
    osc_text_.clear();
  }
}

void Terminal::osc_class_number_byte(unsigned char b) {
  if (b >= '0' && b <= '9') {
    osc_number_ = accumulate_digit(osc_number_, b);
  } else {
    state_ = ParserState::OSC_STRING;
    osc_text_.clear();
  }
}

void Terminal::osc_string_byte(unsigned char b) {
  switch (b) {
    case '\r':
    case '\n': state_ = ParserState::TEXT; break;
    case 0x07:
    case 0x9C: finish_osc(); break;
    case 0x1B: state_ = ParserState::OSC_STRING_ESC; break;
    default:
      if (osc_text_.size() < kOscTextSize) osc_text_.push_back(static_cast<char>(b));
      break;
  }
}

void Terminal::finish_osc() {
  state_ = ParserState::TEXT;
  if (osc_class_mode_) {
    for (char c : osc_text_) word_class_[static_cast<unsigned char>(c)] = static_cast<std::int16_t>(osc_number_);
    return;
  }
  switch (osc_number_) {
    case 0:
      platform_.window_set_icon_title(osc_text_);
      platform_.window_set_title(osc_text_);
      break;
    case 1: platform_.window_set_icon_title(osc_text_); break;
    case 2:
    case 21: platform_.window_set_title(osc_text_); break;
    default: break;
  }
}

// Seven digits: the colour index 0-20, then red, green and blue in hex.
void Terminal::osc_palette_byte(unsigned char b) {
  const int digit = palette_count_ == 0 ? palette_index_digit(b) : hex_digit(b);
  if (digit < 0) {
    state_ = ParserState::TEXT;
    return;
  }
  palette_digits_[palette_count_++] = digit;
  if (palette_count_ < 7) return;
  state_ = ParserState::TEXT;
  const auto& d = palette_digits_;
  platform_.window_set_palette_entry(d[0], d[1] * 16 + d[2], d[3] * 16 + d[4], d[5] * 16 + d[6]);
  terminal_invalidate_all();
}

}  // namespace zelbar
