// The pattern language of actions and prompts: literal texts and the
// wildcards &1..&9 (any text) and $1..$9 (one word), with a leading "^" that
// anchors the pattern; and regular-expression patterns (POSIX extended).
#pragma once

#include <regex.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelbar {

class Engine;

// Byte offsets into the line of $0..$9; a capture is empty unless first < last.
struct MatchOffsets {
  std::array<std::int32_t, 10> first{};
  std::array<std::int32_t, 10> last{};
};

// Which bytes and byte pairs occur in a text: a quick, conservative test
// that lets a matcher skip patterns whose literal cannot be in the line.
class TextFilter {
 public:
  void build(const char* text, std::int32_t length);
  bool has_byte(unsigned char c) const { return (bytes_[c >> 6] >> (c & 63)) & 1; }
  bool has_pair(std::uint32_t slot) const { return (pairs_[slot >> 6] >> (slot & 63)) & 1; }
  static std::uint32_t pair_slot(unsigned char a, unsigned char b) {
    std::uint32_t key = (static_cast<std::uint32_t>(a) << 8) | b;
    return ((key * 0x9E3779B1u) >> 19) & (kPairBits - 1);
  }

 private:
  static constexpr std::uint32_t kPairBits = 8192;
  std::array<std::uint64_t, kPairBits / 64> pairs_{};
  std::array<std::uint64_t, 4> bytes_{};
};

// What a text must contain for a pattern to have any chance: one byte, or
// two byte pairs of one literal. Without a key every text passes.
class FilterKey {
 public:
  void choose(std::string_view literal);
  bool has_key() const { return kind_ != Kind::None; }
  bool admits(const TextFilter& filter) const {
    switch (kind_) {
      case Kind::None: return true;
      case Kind::Byte: return filter.has_byte(byte_);
      case Kind::Pairs: return filter.has_pair(first_) && filter.has_pair(second_);
    }
    return true;
  }

 private:
  enum class Kind { None, Byte, Pairs } kind_ = Kind::None;
  unsigned char byte_ = 0;
  std::uint32_t first_ = 0;
  std::uint32_t second_ = 0;
};

enum class PatternOutcome { Match, NoMatch, MissingDigit };

// An unescaped plain pattern read once into its steps; matching it needs no
// further reading of the text.
class PlainPattern {
 public:
  PlainPattern() = default;
  explicit PlainPattern(std::string text);

  PatternOutcome match(const char* line, std::int32_t length, std::string_view delimiters,
                       MatchOffsets& offsets) const;
  const std::string& text() const { return text_; }
  // The wildcard character that lacks its digit (for MissingDigit).
  char missing_digit_after() const { return missing_after_; }
  const FilterKey& key() const { return key_; }

 private:
  struct Step {
    int wildcard = 0;  // 1..9, 0 when the step is a literal alone
    bool word = false;
    std::int32_t literal_start = 0;
    std::int32_t literal_length = 0;
  };
  enum class Ending { Complete, MissingDigit, BadNumber };

  std::string text_;
  std::vector<Step> steps_;
  Ending ending_ = Ending::Complete;
  char missing_after_ = 0;
  bool anchor_ = false;
  bool start_rule_ = false;
  FilterKey key_;
};

// True when the pattern (as stored) needs variable substitution before every match.
bool pattern_has_variable_forms(std::string_view pattern);

// Matches a stored pattern: variable forms substituted, then unescaped and
// read. Reports substitution errors and bad patterns; both count as no match.
bool match_pattern(Engine& engine, const char* pattern, const char* line, std::int32_t length,
                   MatchOffsets& offsets);

// A stored plain pattern with what can be prepared in advance: when it has no
// variable forms, its reading is kept, so matching a line reads nothing again.
class ActionPattern {
 public:
  void set(const std::string& stored);
  bool matches(Engine& engine, const char* line, std::int32_t length, MatchOffsets& offsets) const;
  bool admits(const TextFilter& filter) const { return dynamic_ || prepared_.key().admits(filter); }
  bool filterable() const { return !dynamic_ && prepared_.key().has_key(); }

 private:
  std::string stored_;
  bool dynamic_ = false;
  PlainPattern prepared_;
};

// A compiled regular expression, owned: released with regfree.
class RegexPattern {
 public:
  // Compiles the unescaped text with the extended syntax; on failure gives
  // the library's message (or "regerror" when it has none) and stays empty.
  bool compile(const std::string& unescaped, std::string& error);
  bool compiled() const { return regex_ != nullptr; }
  // $0 is the whole line; $1..$9 the subexpressions, empty when unmatched.
  bool matches(const char* line, std::int32_t length, MatchOffsets& offsets) const;
  void reset() { regex_.reset(); }

 private:
  struct Release {
    void operator()(regex_t* regex) const;
  };
  std::unique_ptr<regex_t, Release> regex_;
};

}  // namespace zelbar
