// The escape-sequence parser's state machine, included where a parser is
// instantiated for a sink. Printable runs and CSI parameters are taken a
// stretch at a time inside one call; everything else moves one byte
// through the states.
#pragma once

#include <algorithm>

#include "terminal/cell_runs.h"
#include "terminal/escape_parser.h"

namespace zelbar {

namespace parser_detail {

// Covers the C0 range, DEL and the C1 range 0x80-0x9F regardless of mode; whether a C1 byte acts
// as a control is settled by the caller through c1_controls_.
inline constexpr bool is_control_byte(unsigned char b) { return b < 0x20 || b == 0x7F || (b >= 0x80 && b < 0xA0); }

// Bytes printed in the ground state; with 8-bit controls 0x80-0x9F are
// controls, without them they print.
inline constexpr std::array<bool, 256> make_printable(bool eight_bit_controls) {
  // Built at compile time, so feed() needs one lookup per byte. 0x9B, for instance, is false in
  // the 8-bit table and true in the other, while 0x1B is false in both.
  std::array<bool, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    table[b] = !is_control_byte(byte) || (byte >= 0x80 && !eight_bit_controls);
  }
  return table;
}
inline constexpr std::array<bool, 256> kPrintableWith8BitControls = make_printable(true);
inline constexpr std::array<bool, 256> kPrintableWithout8BitControls = make_printable(false);

inline constexpr bool is_param_byte(unsigned char b) { return (b >= '0' && b <= '9') || b == ';'; }

// Clamped after each digit, so the next multiplication starts from a bounded value however many
// digits arrive.
inline unsigned accumulate_digit(unsigned value, unsigned char digit) {
  return std::min(value * 10 + (digit - '0'), kMaxParamValue);
}

// The one rule for CSI parameters: digits build the current one, ';' opens
// the next; past kMaxParams they are counted, not stored.
inline void csi_param_byte(CsiSequence& csi, unsigned char b) {
  if (b == ';') {
    // The new slot is zeroed before the count moves on to it, because start_csi() resets only the
    // first one. For "12;5" the first slot goes 1, 12, then the second goes 0, 5.
    if (csi.param_count < kMaxParams) csi.params[csi.param_count] = 0;
    if (csi.param_count < INT32_MAX) ++csi.param_count;
  } else if (csi.param_count <= kMaxParams) {
    // param_count starts at 1, so the subtraction stays in range; the test above keeps digits of
    // uncounted slots out of the array.
    unsigned& p = csi.params[csi.param_count - 1];
    p = accumulate_digit(p, b);
  }
}

// How many bytes from the first are printable: plain ASCII sixteen at a time.
inline std::size_t printable_run(const unsigned char* bytes, std::size_t count, const std::array<bool, 256>& printable) {
  // A block that stops short hands over to the table loop, which also accepts printable bytes
  // above 0x7F. Twenty plain letters take one block and four lookups; the block loop needs 16
  // bytes left, so it doesn't read past count.
  std::size_t k = 0;
  while (k + 16 <= count) {
    const int prefix = ascii_graphics_prefix16(bytes + k);
    k += static_cast<std::size_t>(prefix);
    if (prefix < 16) break;
  }
  while (k < count && printable[bytes[k]]) ++k;
  return k;
}

// 'A' to 'K' give 10 to 20, upper or lower case; -1 tells osc_palette_byte() to drop the sequence.
inline int palette_index_digit(unsigned char b) {
  if (b >= '0' && b <= '9') return b - '0';
  if (b >= 'A' && b <= 'K') return b - 'A' + 10;
  if (b >= 'a' && b <= 'k') return b - 'a' + 10;
  return -1;
}

inline int hex_digit(unsigned char b) {
  if (b >= '0' && b <= '9') return b - '0';
  if (b >= 'A' && b <= 'F') return b - 'A' + 10;
  if (b >= 'a' && b <= 'f') return b - 'a' + 10;
  return -1;
}

}  // namespace parser_detail

// Going through set_conformance() also sets printable_, which feed() dereferences for the first
// ground-state byte.
template <typename Sink>
EscapeParser<Sink>::EscapeParser(Sink& sink) : sink_(sink) { set_conformance(FEAT_ALL); }

template <typename Sink>
void EscapeParser<Sink>::set_conformance(ConformanceMask features) {
  features_ = features;
  // UTF-8 text uses 0x80-0x9F as continuation bytes, so they are no controls then.
  c1_controls_ = feature(FEAT_8BIT) && !utf8_;
  // feed() consults the table and step() consults c1_controls_, so the two must change together.
  // Otherwise 0x9B could print in one and open a CSI in the other.
  printable_ = c1_controls_ ? &parser_detail::kPrintableWith8BitControls : &parser_detail::kPrintableWithout8BitControls;
}

// Input may be cut anywhere: state_ and the partly collected sequence are members, so the next
// call carries on where this one stopped. Text, though, is handed to the sink without waiting, so
// one run can arrive as several print() calls.
template <typename Sink>
void EscapeParser<Sink>::feed(const unsigned char* bytes, std::size_t count) {
  std::size_t i = 0;
  while (i < count) {
    const unsigned char b = bytes[i];
    if (state_ == State::GROUND) {
      if ((*printable_)[b]) {
        const std::size_t n = parser_detail::printable_run(bytes + i, count - i, *printable_);
        sink_.print(bytes + i, n);
        i += n;
        continue;
      }
      // The commonest controls and ESC [ go straight to where the general
      // dispatch would lead them.
      if (b == '\r' || b == '\n') {
        ++i;
        sink_.control(b);
        continue;
      }
      // Needs the '[' in the same buffer. An ESC that is the last byte goes through step() instead
      // and waits in State::ESCAPE.
      if (b == 0x1B && i + 1 < count && bytes[i + 1] == '[' && !vt52_ && feature(FEAT_ESCAPES)) {
        i += 2;
        // No continue here: control falls into the parameter loop below, which copes with i having
        // reached count.
        start_csi();
      }
    }
    if (state_ == State::CSI_PARAMS) {
      while (i < count && parser_detail::is_param_byte(bytes[i])) parser_detail::csi_param_byte(csi_, bytes[i++]);
      // The sequence is unfinished, so state_ stays at CSI_PARAMS and csi_ keeps its digits for
      // the next call. Reading bytes[i] here would run past the buffer.
      if (i == count) return;
      const unsigned char f = bytes[i];
      // 0x7F is left out because it is a control. Markers such as '?' and controls inside the
      // sequence fall through to step().
      if (f >= 0x40 && f < 0x7F) {
        ++i;
        state_ = State::GROUND;
        csi_.final_byte = f;
        sink_.csi(csi_);
        continue;
      }
    }
    step(bytes[i++]);
  }
}

template <typename Sink>
void EscapeParser<Sink>::step(unsigned char b) {
  // Relies on the order of the State enumerators: states up to OSC_CLASS_NUMBER act on controls,
  // later ones receive the byte as data. A new state must be placed with this in mind.
  if (parser_detail::is_control_byte(b) && state_ <= State::OSC_CLASS_NUMBER && (b < 0x80 || c1_controls_)) {
    control_byte(b);
    return;
  }
  switch (state_) {
    case State::GROUND: sink_.print(&b, 1); break;
    case State::ESCAPE: escape_byte(b); break;
    case State::CSI_PARAMS:
      // feed() has already consumed digits and ';', so what arrives here below 0x40 is ':' or
      // another marker.
      if (b < 0x40) {
        csi_marker_byte(b);
      } else {
        state_ = State::GROUND;
        csi_.final_byte = b;
        sink_.csi(csi_);
      }
      break;
    case State::OSC_NUMBER: osc_number_byte(b); break;
    // The first byte that isn't a digit is swallowed as the separator. After ESC ] W, "48:ab"
    // gives number 48 and text "ab".
    case State::OSC_CLASS_NUMBER:
      if (b >= '0' && b <= '9') {
        osc_number_ = parser_detail::accumulate_digit(osc_number_, b);
      } else {
        state_ = State::OSC_STRING;
        osc_text_.clear();
      }
      break;
    case State::OSC_STRING: osc_string_byte(b); break;
    case State::OSC_STRING_ESC:
      // ESC \ ends the string; ESC and anything else is a new escape.
      if (b == '\\') {
        finish_osc();
      } else {
        // The collected text is dropped without a report, and b is handled as if it directly
        // followed an ESC.
        escape_byte(b);
      }
      break;
    case State::OSC_PALETTE: osc_palette_byte(b); break;
    case State::ESC_INTERMEDIATE:
      state_ = State::GROUND;
      esc_.final_byte = b;
      sink_.esc(esc_);
      break;
    case State::DESIGNATE:
      if (b == '%' && feature(FEAT_8BIT)) return;  // the next byte designates
      state_ = State::GROUND;
      esc_.final_byte = b;
      sink_.esc(esc_);
      break;
    case State::VT52_ESCAPE:
      // Only 'Y' takes arguments; other VT52 escapes are complete with this byte.
      if (b == 'Y') {
        state_ = State::VT52_ROW;
        break;
      }
      state_ = State::GROUND;
      sink_.vt52({b});
      break;
    case State::VT52_ROW:
      state_ = State::VT52_COLUMN;
      // Row and column are sent with 32 added, so '!' (33) means row 1 and '*' (42) column 10.
      vt52_row_ = b - 32;
      break;
    case State::VT52_COLUMN:
      state_ = State::GROUND;
      sink_.vt52({'Y', vt52_row_, b - 32});
      break;
  }
}

// Controls that a conformance level lacks abandon any sequence in progress.
template <typename Sink>
void EscapeParser<Sink>::control_byte(unsigned char b) {
  // Has a side effect: when the feature is missing, the parser goes back to GROUND as well.
  auto honoured = [&](ConformanceMask bits) {
    if (feature(bits)) return true;
    state_ = State::GROUND;
    return false;
  };
  switch (b) {
    case 0x1B:
      // ESC restarts from any state that gets here, discarding what was collected. VT52 mode takes
      // precedence over FEAT_ESCAPES, and with neither the ESC is swallowed.
      state_ = vt52_ ? State::VT52_ESCAPE : feature(FEAT_ESCAPES) ? State::ESCAPE : State::GROUND;
      return;
    case 0x9B: start_csi(); return;
    case 0x9D:
      if (honoured(FEAT_CONSOLE)) start_osc();
      return;
    case 0x05:
    case 0x7F:
      if (!honoured(FEAT_CONSOLE)) return;
      break;
    case 0x0B:
    case 0x0C:
    case 0x0E:
    case 0x0F:
      if (!honoured(FEAT_VT100)) return;
      break;
    default: break;
  }
  // state_ is untouched on this path, so a sequence in progress resumes after the control has been
  // carried out.
  sink_.control(b);
}

template <typename Sink>
void EscapeParser<Sink>::escape_byte(unsigned char b) {
  // GROUND is the default outcome. Branches that expect more bytes override it, so an introducer
  // whose feature is missing is dropped together with its ESC.
  state_ = State::GROUND;
  switch (b) {
    case ' ':
      if (feature(FEAT_8BIT)) state_ = State::ESC_INTERMEDIATE, esc_.intermediate = b;
      return;
    case '#':
      if (feature(FEAT_VT100)) state_ = State::ESC_INTERMEDIATE, esc_.intermediate = b;
      return;
    case '(':
    case ')':
      if (feature(FEAT_VT100)) state_ = State::DESIGNATE, esc_.intermediate = b;
      return;
    case '[': start_csi(); return;
    case ']':
      if (feature(FEAT_CONSOLE)) start_osc();
      return;
    default: sink_.esc({0, b}); return;
  }
}

// Starting with one zero parameter means that ESC [ m reaches the sink as a single 0, and that the
// digit code has a slot to write to. The remaining slots are cleared as ';' opens them.
template <typename Sink>
void EscapeParser<Sink>::start_csi() {
  state_ = State::CSI_PARAMS;
  csi_.leader = csi_.intermediate = 0;
  csi_.malformed = false;
  csi_.sub_params = 0;
  csi_.params[0] = 0;
  csi_.param_count = 1;
}

// Markers count wherever they stand among the parameters.
template <typename Sink>
void EscapeParser<Sink>::csi_marker_byte(unsigned char b) {
  if (b == ':') {
    // Marks the parameter about to be opened, so the bit is set before the count advances: 38:5:9
    // sets bits 1 and 2. The limit avoids shifting a 32-bit value by 32 or more.
    if (csi_.param_count < 32) csi_.sub_params |= std::uint32_t{1} << csi_.param_count;
    parser_detail::csi_param_byte(csi_, ';');
  } else if (csi_.leader != 0 || csi_.intermediate != 0) {
    // One leader or intermediate is accepted per sequence; a second of either kind flags it, and
    // the sink still receives it.
    csi_.malformed = true;
  } else if (b >= 0x3C) {
    csi_.leader = b;
  } else {
    csi_.intermediate = b;
  }
}

template <typename Sink>
void EscapeParser<Sink>::start_osc() {
  state_ = State::OSC_NUMBER;
  osc_number_ = 0;
  // finish_osc() picks the command kind from this flag, so a leftover true would turn a title into
  // a word class.
  osc_class_mode_ = false;
}

// 'P' and 'R' need no terminator, unlike the text forms. Any byte without a meaning here, usually
// ';', is dropped and opens the text, so "0;abc" gives number 0 and text "abc".
template <typename Sink>
void EscapeParser<Sink>::osc_number_byte(unsigned char b) {
  if (b >= '0' && b <= '9') {
    osc_number_ = parser_detail::accumulate_digit(osc_number_, b);
  } else if (b == 'P') {
    state_ = State::OSC_PALETTE;
    palette_count_ = 0;
  } else if (b == 'R') {
    state_ = State::GROUND;
    OscCommand command;
    command.kind = OscCommand::Kind::RESET_PALETTE;
    sink_.osc(command);
  } else if (b == 'W') {
    state_ = State::OSC_CLASS_NUMBER;
    osc_class_mode_ = true;
  } else if (b == 'L' && osc_number_ == 2) {
    osc_number_ = 1;  // ESC ] 2 L: the icon title
  } else {
    state_ = State::OSC_STRING;
    osc_text_.clear();
  }
}

template <typename Sink>
void EscapeParser<Sink>::osc_string_byte(unsigned char b) {
  // A line end abandons the command unreported, which stops an unterminated title from swallowing
  // all later output.
  switch (b) {
    case '\r':
    case '\n': state_ = State::GROUND; break;
    case 0x07:
    case 0x9C: finish_osc(); break;
    case 0x1B: state_ = State::OSC_STRING_ESC; break;
    default:
      // Text beyond the limit is discarded but still consumed, so the surplus doesn't appear on
      // the screen.
      if (osc_text_.size() < kOscTextSize) osc_text_.push_back(static_cast<char>(b));
      break;
  }
}

template <typename Sink>
void EscapeParser<Sink>::finish_osc() {
  state_ = State::GROUND;
  OscCommand command;
  command.kind = osc_class_mode_ ? OscCommand::Kind::WORD_CLASS : OscCommand::Kind::TEXT;
  command.number = osc_number_;
  command.text = osc_text_;
  sink_.osc(command);
}

// Seven digits: the colour index 0-20, then red, green and blue in hex.
template <typename Sink>
void EscapeParser<Sink>::osc_palette_byte(unsigned char b) {
  const int digit = palette_count_ == 0 ? parser_detail::palette_index_digit(b) : parser_detail::hex_digit(b);
  if (digit < 0) {
    state_ = State::GROUND;
    return;
  }
  // The index stays below 7: 'P' resets the count and the seventh digit leaves this state.
  palette_digits_[palette_count_++] = digit;
  if (palette_count_ < 7) return;
  state_ = State::GROUND;
  const auto& d = palette_digits_;
  OscCommand command;
  command.kind = OscCommand::Kind::SET_PALETTE;
  command.index = d[0];
  // For "1ff8000" the index is 1, red 15 * 16 + 15 = 255, green 8 * 16 + 0 = 128 and blue 0.
  command.red = d[1] * 16 + d[2];
  command.green = d[3] * 16 + d[4];
  command.blue = d[5] * 16 + d[6];
  sink_.osc(command);
}

}  // namespace zelbar
