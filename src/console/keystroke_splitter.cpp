#include "console/keystroke_splitter.h"

namespace zelbar {

namespace {
constexpr char kEsc = '\x1b';
// The longest sequence waited for; anything longer is cut here.
constexpr std::size_t kMaxSequence = 32;
}  // namespace

std::size_t KeystrokeSplitter::keystroke_length(std::string_view bytes) {
  if (bytes[0] != kEsc) return 1;
  if (bytes.size() < 2) return 0;
  char second = bytes[1];
  if (second == kEsc) return 1;
  if (second == 'O') return bytes.size() >= 3 ? 3 : 0;
  if (second != '[') return 2;
  // Control sequence: parameter and intermediate bytes, then a final byte.
  for (std::size_t i = 2; i < bytes.size() && i < kMaxSequence; ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x40 && c <= 0x7E) return i + 1;
    if (c < 0x20 || c > 0x3F) return i;  // not part of a sequence: it ends before
  }
  return bytes.size() >= kMaxSequence ? kMaxSequence : 0;
}

std::vector<std::string> KeystrokeSplitter::feed(std::string_view bytes) {
  held_.append(bytes);
  std::vector<std::string> keystrokes;
  std::size_t at = 0;
  while (at < held_.size()) {
    std::size_t n = keystroke_length(std::string_view(held_).substr(at));
    if (n == 0) break;
    keystrokes.push_back(held_.substr(at, n));
    at += n;
  }
  held_.erase(0, at);
  return keystrokes;
}

std::string KeystrokeSplitter::expire() {
  std::string held = std::move(held_);
  held_.clear();
  return held;
}

}  // namespace zelbar
