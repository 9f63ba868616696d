#include "eval/string_cutting.h"

namespace zelbar {

namespace {

class WordCursor {
 public:
  WordCursor(std::string_view s, std::string_view delimiters) : s_(s), delimiters_(delimiters) {}

  bool is_delimiter(std::size_t i) const { return delimiters_.find(s_[i]) != std::string_view::npos; }

  // Forward: past the delimiters at pos; false when no word follows.
  bool skip_delimiters(std::size_t& pos) const {
    while (pos < s_.size() && is_delimiter(pos)) ++pos;
    return pos < s_.size();
  }
  void skip_word(std::size_t& pos) const {
    while (pos < s_.size() && !is_delimiter(pos)) ++pos;
  }
  // Backward over [0, end): drops the delimiters at the end; false when the
  // range holds no word.
  bool trim_end(std::size_t& end) const {
    while (end > 0 && is_delimiter(end - 1)) --end;
    return end > 0;
  }
  // The start of the word that ends at end (after its last delimiter, or 0).
  std::size_t word_start(std::size_t end) const {
    while (end > 0 && !is_delimiter(end - 1)) --end;
    return end;
  }

 private:
  std::string_view s_;
  std::string_view delimiters_;
};

std::string_view cut_words(OpCode code, std::string_view s, std::size_t n, std::string_view delimiters) {
  WordCursor words(s, delimiters);
  std::string_view none;
  switch (code) {
    case OpCode::WordsUpTo: {  // start of s to the end of word n
      std::size_t pos = 0;
      for (std::size_t i = 0; i < n; ++i) {
        if (!words.skip_delimiters(pos)) return s;
        words.skip_word(pos);
      }
      return s.substr(0, pos);
    }
    case OpCode::WordsFrom:  // start of word n to the end of s
    case OpCode::Word: {     // word n alone
      std::size_t pos = 0;
      for (std::size_t i = 1; i < n; ++i) {
        if (!words.skip_delimiters(pos)) return none;
        words.skip_word(pos);
      }
      if (!words.skip_delimiters(pos)) return none;
      if (code == OpCode::WordsFrom) return s.substr(pos);
      std::size_t end = pos;
      words.skip_word(end);
      return s.substr(pos, end - pos);
    }
    case OpCode::WordsUpToFromEnd: {  // start of s to the end of word n from the end
      std::size_t end = s.size();
      for (std::size_t i = 1; i < n; ++i) {
        if (!words.trim_end(end)) return none;
        end = words.word_start(end);
      }
      words.trim_end(end);
      return s.substr(0, end);
    }
    case OpCode::WordsFromFromEnd: {  // start of word n from the end to the end of s
      std::size_t end = s.size();
      std::size_t start = 0;
      for (std::size_t i = 0; i < n; ++i) {
        if (!words.trim_end(end)) return s;
        start = end = words.word_start(end);
      }
      return s.substr(start);
    }
    default:
      return none;
  }
}

std::string_view cut_characters(OpCode code, std::string_view s, std::size_t n) {
  std::size_t length = s.size();
  switch (code) {
    case OpCode::CharsFirst: return s.substr(0, n < length ? n : length);
    case OpCode::CharsFrom: return n <= length ? s.substr(n - 1) : std::string_view();
    case OpCode::CharsButLast: return n <= length ? s.substr(0, length - (n - 1)) : std::string_view();
    case OpCode::CharsLast: return n < length ? s.substr(length - n) : s;
    case OpCode::Char: return n <= length ? s.substr(n - 1, 1) : std::string_view();
    default: return {};
  }
}

}  // namespace

std::string_view cut_text(OpCode code, std::string_view s, std::int32_t n, std::string_view delimiters) {
  if (n < 1 || s.empty()) return {};
  std::size_t count = static_cast<std::size_t>(n);
  switch (code) {
    case OpCode::WordsUpTo:
    case OpCode::WordsFrom:
    case OpCode::WordsUpToFromEnd:
    case OpCode::WordsFromFromEnd:
    case OpCode::Word:
      return cut_words(code, s, count, delimiters);
    default:
      return cut_characters(code, s, count);
  }
}

std::int32_t count_words(std::string_view s, std::string_view delimiters) {
  WordCursor words(s, delimiters);
  std::int32_t count = 0;
  std::size_t pos = 0;
  while (words.skip_delimiters(pos)) {
    words.skip_word(pos);
    ++count;
  }
  return count;
}

}  // namespace zelbar
