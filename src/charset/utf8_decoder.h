// An incremental UTF-8 decoder: one byte at a time, its state kept between
// calls, so a sequence may be cut anywhere. Overlong forms, surrogates and
// code points past U+10FFFF are invalid; each invalid stretch gives one
// U+FFFD, and a byte that cut a sequence short is decoded afresh.
#pragma once

#include <cstdint>

namespace zelbar {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// A byte that goes on with a character (10xxxxxx).
constexpr bool utf8_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The continuation bytes a lead byte announces (0 for anything else).
constexpr int utf8_continuations_after(unsigned char lead) {
  if (lead >= 0xF8) return 0;
  if (lead >= 0xF0) return 3;
  if (lead >= 0xE0) return 2;
  if (lead >= 0xC0) return 1;
  return 0;
}

class Utf8Decoder {
 public:
  enum class Step : std::uint8_t { MORE, CODE, INVALID, INVALID_AGAIN };

  // CODE: code() holds the character. INVALID: show U+FFFD. INVALID_AGAIN:
  // show U+FFFD, then feed the same byte again.
  Step feed(unsigned char b) {
    if (needed_ == 0) return first_byte(b);
    if (b < lower_ || b > upper_) {
      reset();
      return Step::INVALID_AGAIN;
    }
    lower_ = 0x80, upper_ = 0xBF;
    code_ = (code_ << 6) | (b & 0x3Fu);
    if (--needed_ != 0) return Step::MORE;
    return Step::CODE;
  }
  char32_t code() const { return code_; }
  bool pending() const { return needed_ != 0; }
  void reset() { needed_ = 0, lower_ = 0x80, upper_ = 0xBF; }

 private:
  Step first_byte(unsigned char b) {
    code_ = b;
    if (b < 0x80) return Step::CODE;
    if (b >= 0xC2 && b <= 0xDF) return start(1, b & 0x1Fu);
    if (b >= 0xE0 && b <= 0xEF) {
      if (b == 0xE0) lower_ = 0xA0;  // overlong below U+0800
      if (b == 0xED) upper_ = 0x9F;  // surrogates
      return start(2, b & 0x0Fu);
    }
    if (b >= 0xF0 && b <= 0xF4) {
      if (b == 0xF0) lower_ = 0x90;  // overlong below U+10000
      if (b == 0xF4) upper_ = 0x8F;  // past U+10FFFF
      return start(3, b & 0x07u);
    }
    return Step::INVALID;  // a stray continuation, C0, C1 or F5-FF
  }
  Step start(int needed, unsigned bits) {
    needed_ = needed;
    code_ = bits;
    return Step::MORE;
  }

  char32_t code_ = 0;
  int needed_ = 0;
  unsigned char lower_ = 0x80, upper_ = 0xBF;
};

}  // namespace zelbar
