/*
 * Translates attributes between three forms: words, a packed integer code and terminal escape
 * sequences. parse_attribute turns words into a code, attribute_sequences turns a code into its
 * start and end sequences, and describe_attribute turns it back into words that parse_attribute
 * accepts. The code is the common currency, and attribute_is_valid guards both functions that
 * consume one. No state is kept between calls.
 */
#include "defs/attributes.h"

#include <cstdio>
#include <cstring>


namespace zelbar {

namespace {

struct EffectWord {
  std::string_view word;
  std::int32_t bit;
};

// The order matters only for reading: each word is tried against all of them.
constexpr EffectWord kEffectWords[] = {
    {"bold", kAttributeBold},       {"blink", kAttributeBlink},     {"underline", kAttributeUnderline},
    {"inverse", kAttributeInverse}, {"reverse", kAttributeInverse},
};

// Start codes of the effects, in the order they are written.
constexpr EffectWord kEffectStartCodes[] = {
    {"1", kAttributeBold}, {"4", kAttributeUnderline}, {"5", kAttributeBlink}, {"7", kAttributeInverse}};

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the word is lowered, so the prefix must be given in lower case. Longer words match as well:
// "Underlined" counts as "underline".
bool begins_without_case(std::string_view word, std::string_view prefix) {
  if (word.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (lower(word[i]) != prefix[i]) return false;
  return true;
}

// The comparison is exact because case carries meaning here: "red" is 1 and "RED" is 9. The loop
// includes kColourNone, so "none" is found as 16, while -1 means the word is no colour.
int colour_index(std::string_view word) {
  for (int i = 0; i <= kColourNone; ++i)
    if (kColourNames[i] == word) return i;
  return -1;
}

std::int32_t effect_of(std::string_view word) {
  for (const EffectWord& e : kEffectWords)
    if (begins_without_case(word, e.word)) return e.bit;
  return 0;
}

// Splits at spaces; runs of spaces give no empty words.
class Words {
 public:
  // Advancing once here makes current() the first word straight away. The views point into the
  // caller's text, which must outlive this object.
  explicit Words(std::string_view text) : rest_(text) { advance(); }
  bool done() const { return current_.empty(); }
  std::string_view current() const { return current_; }
  void advance() {
    std::size_t start = rest_.find_first_not_of(' ');
    if (start == std::string_view::npos) {
      current_ = {};
      rest_ = {};
      return;
    }
    rest_.remove_prefix(start);
    std::size_t end = rest_.find(' ');
    current_ = rest_.substr(0, end);
    // At the last word end is npos; substr accepts that as "the rest", but remove_prefix needs a
    // count within the view.
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
  }

 private:
  std::string_view rest_;
  std::string_view current_;
};

void append_code(std::string& out, const char* code) {
  if (!out.empty()) out += ';';
  out += code;
}

}  // namespace

bool attribute_is_valid(std::int32_t code) {
  // kAttributeInvalid is negative and is turned away here, before its bits are examined.
  if (code < 0) return false;
  if ((code & ~(kAttributeEffects | 0x3FF)) != 0) return false;
  // A five-bit field can hold up to 31, so values 17 to 31 must be excluded before a colour is
  // used as an index into kColourNames.
  return attribute_foreground(code) <= kColourNone && attribute_background(code) <= kColourNone;
}

// The order is fixed: effects, then a foreground, then "on" and a background. "bold red on blue"
// gives bold | 1 | (4 << 5), whereas "red bold" is invalid because after the foreground only "on"
// may follow. Empty text gives kAttributeNone.
std::int32_t parse_attribute(std::string_view text) {
  Words words(text);
  std::int32_t effects = 0;
  while (!words.done()) {
    std::int32_t bit = effect_of(words.current());
    if (bit == 0) break;
    effects |= bit;
    words.advance();
  }
  if (words.done()) return make_attribute(kColourNone, kColourNone, effects);
  int foreground = colour_index(words.current());
  if (foreground >= 0)
    words.advance();
  else
    foreground = kColourNone;
  if (words.done()) return make_attribute(foreground, kColourNone, effects);
  if (!begins_without_case(words.current(), "on")) return kAttributeInvalid;
  words.advance();
  // An "on" with nothing after it is given -1, the same as an unknown colour, so both are rejected
  // below.
  int background = words.done() ? -1 : colour_index(words.current());
  if (background < 0) return kAttributeInvalid;
  return make_attribute(foreground, background, effects);
}

AttributeSequences attribute_sequences(std::int32_t code) {
  AttributeSequences seq;
  if (!attribute_is_valid(code) || code == kAttributeNone) return seq;
  int foreground = attribute_foreground(code);
  int background = attribute_background(code);
  std::string codes;
  for (const EffectWord& e : kEffectStartCodes)
    if (code & e.bit) append_code(codes, e.word.data());
  char colour[8];
  if (foreground < kColourNone) {
    // Colours 0 to 7 become 30 to 37 and 8 to 15 become 90 to 97; backgrounds use 40 to 47 and 100
    // to 107. So "bold RED on blue" yields the codes 1;91;44.
    std::snprintf(colour, sizeof colour, "%c%d", foreground < 8 ? '3' : '9', foreground % 8);
    append_code(codes, colour);
  }
  if (background < kColourNone) {
    std::snprintf(colour, sizeof colour, "%s%d", background < 8 ? "4" : "10", background % 8);
    append_code(codes, colour);
  }
  // The longest list, 1;4;5;7;97;107, makes 17 characters with the escape framing, which fits the
  // 20-byte buffer.
  if (!codes.empty()) std::snprintf(seq.start, sizeof seq.start, "\033[%sm", codes.c_str());
  std::string end;
  if (code & kAttributeBold) {
    if (code & kAttributeBlink) end += "\033[25m";
    if (code & kAttributeUnderline) end += "\033[24m";
    if (code & kAttributeInverse) end += "\033[27m";
  }
  end += "\033[0m";
  // The copy has no bounds check. With bold and the three other effects, end is 3 * 5 + 4 = 19
  // bytes plus the terminator, exactly filling the array, so a longer end sequence needs a larger
  // buffer.
  std::memcpy(seq.end, end.c_str(), end.size() + 1);
  return seq;
}

bool attribute_start_sequence(char* text, std::string& start) {
  std::int32_t code = parse_attribute(text);
  if (code == kAttributeInvalid) return false;
  // Empty text parses as kAttributeNone, so it succeeds and leaves start empty.
  start = attribute_sequences(code).start;
  return true;
}

std::string describe_attribute(std::int32_t code) {
  if (!attribute_is_valid(code)) return {};
  std::string text;
  if (code & kAttributeBold) text += "bold ";
  if (code & kAttributeBlink) text += "blink ";
  if (code & kAttributeUnderline) text += "underline ";
  if (code & kAttributeInverse) text += "inverse ";
  int foreground = attribute_foreground(code);
  int background = attribute_background(code);
  if (foreground < kColourNone)
    text += kColourNames[foreground];
  else if (code == kAttributeNone)
    text += "none";
  if (background < kColourNone) {
    text += " on ";
    text += kColourNames[background];
  }
  return text.empty() ? std::string("none") : text;
}

std::string attribute_syntax_help_text() {
  std::string text =
      "#attribute syntax:\r\n\tOne or more of:\tbold, blink, underline, inverse\r\n"
      "\tand/or\t[foreground] [ON background]\r\n\tColors: ";
  for (int i = 0; i < kColourNone; ++i) {
    text += kColourNames[i];
    // The breaks after indexes 7 and 15 put each group of eight colours on its own row, with
    // "none" after them.
    text += (i == 7 || i == 15) ? "\r\n\t\t" : ",";
  }
  text += kColourNames[kColourNone];
  text += "\r\n";
  return text;
}


}  // namespace zelbar
