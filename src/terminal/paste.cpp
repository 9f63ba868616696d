// Pasting the clipboard: sent as if typed, through the current line
// discipline. Long pastes go out a line at a time, each waiting for the
// host's echo of the previous one (or at most kPasteHoldMs).
#include <string>

#include "terminal/terminal.h"

namespace zelbar {

void Terminal::paste_clipboard() {
  std::optional<std::string> clipboard = platform_.window_read_clipboard();
  if (!clipboard) return;
  const std::string& text = *clipboard;
  const std::size_t length = std::min(text.find('\0'), text.size());
  terminal_cancel_paste();
  const ByteTable& translate = outgoing_translation(config_);
  std::string pasted;
  pasted.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    pasted.push_back(static_cast<char>(translate[byte]));
    if (byte == '\r' && i + 1 < length && text[i + 1] == '\n') ++i;
  }
  if (pasted.empty()) return;
  if (pasted.size() < kPacedPasteSize) {
    queue_typed(pasted.data(), pasted.size());
    return;
  }
  paste_buffer_ = std::move(pasted);
}

void Terminal::terminal_paste_step() {
  if (paste_buffer_.empty()) return;
  const std::int64_t now = platform_.tick_milliseconds();
  if (paste_hold_) {
    const std::int64_t waited = now - last_paste_time_;
    if (waited >= 0 && waited < kPasteHoldMs) return;
  }
  paste_hold_ = false;
  const std::size_t cr = paste_buffer_.find('\r', paste_position_);
  const std::size_t end = cr == std::string::npos ? paste_buffer_.size() : cr + 1;
  const std::string piece = paste_buffer_.substr(paste_position_, end - paste_position_);
  last_paste_time_ = now;
  if (end < paste_buffer_.size()) {
    paste_position_ = end;
    paste_hold_ = true;
  } else {
    terminal_cancel_paste();
  }
  queue_typed(piece.data(), piece.size());
}

void Terminal::terminal_cancel_paste() {
  paste_buffer_.clear();
  paste_buffer_.shrink_to_fit();
  paste_position_ = 0;
  paste_hold_ = false;
}

}  // namespace zelbar
