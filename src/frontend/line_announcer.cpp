#include "frontend/line_announcer.h"

namespace zelbar {

void LineAnnouncer::feed(std::string_view bytes) {
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    switch (state_) {
      case State::Text: text_byte(byte); break;
      case State::Escape:  // ESC [ is CSI, ESC ] is OSC; any other is a two-byte sequence
        state_ = byte == '[' ? State::Csi : byte == ']' ? State::Osc : State::Text;
        break;
      case State::Csi:  // parameters and intermediates until the final byte
        if (byte >= 0x40 && byte <= 0x7E) state_ = State::Text;
        break;
      case State::Osc:  // ended by BEL or ESC backslash
        if (byte == 0x07) state_ = State::Text;
        else if (byte == 0x1B) state_ = State::OscEscape;
        break;
      case State::OscEscape: state_ = byte == '\\' ? State::Text : State::Osc; break;
    }
  }
}

void LineAnnouncer::text_byte(unsigned char byte) {
  if (byte == 0x1B) {
    state_ = State::Escape;
  } else if (byte == '\n') {
    std::string line;
    line.swap(pending_);
    line_(line);
  } else if (byte >= 0x20 && byte != 0x7F) {
    pending_ += static_cast<char>(byte);
  }
}

void LineAnnouncer::flush_partial() {
  if (pending_.empty() || state_ != State::Text) return;
  std::string line;
  line.swap(pending_);
  line_(line);
}

}  // namespace zelbar
