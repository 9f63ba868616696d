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

class DefsHost;

// Byte offsets into the line of $0..$9; a capture is empty unless first < last.
struct MatchOffsets {
  std::array<std::int32_t, 10> first{};
  std::array<std::int32_t, 10> last{};
};

// What a text must contain for a pattern to have any chance: a byte, a pair
// or a triple of bytes of one of its literals (up to four triples to choose
// from). Without a key every text is a candidate.
class LiteralKey {
 public:
  enum class Kind : std::uint8_t { None, Byte, Pair, Triples };
  static constexpr int kMaxTriples = 4;

  void choose(std::string_view literal);
  Kind kind() const { return kind_; }
  bool has_key() const { return kind_ != Kind::None; }
  int count() const { return count_; }
  std::uint32_t slot(int i) const { return slots_[static_cast<std::size_t>(i)]; }

  static std::uint32_t pair_slot(const unsigned char* p) {
    std::uint32_t key = (static_cast<std::uint32_t>(p[0]) << 8) | p[1];
    return ((key * 0x9E3779B1u) >> 21) & (kPairSlots - 1);
  }
  static std::uint32_t triple_slot(const unsigned char* p) {
    std::uint32_t key = (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
    return ((key * 0x9E3779B1u) >> 20) & (kTripleSlots - 1);
  }
  static constexpr std::uint32_t kPairSlots = 2048;
  static constexpr std::uint32_t kTripleSlots = 4096;

 private:
  Kind kind_ = Kind::None;
  std::uint8_t count_ = 0;
  std::array<std::uint16_t, kMaxTriples> slots_{};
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
  const LiteralKey& key() const { return key_; }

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
  LiteralKey key_;
};

// True when the pattern (as stored) needs variable substitution before every match.
bool pattern_has_variable_forms(std::string_view pattern);

// Matches a stored pattern: variable forms substituted, then unescaped and
// read. Reports substitution errors and bad patterns; both count as no match.
bool match_pattern(DefsHost& host, const char* pattern, const char* line, std::int32_t length,
                   MatchOffsets& offsets);

// A stored plain pattern with what can be prepared in advance: when it has no
// variable forms, its reading is kept, so matching a line reads nothing again.
class ActionPattern {
 public:
  void set(const std::string& stored);
  bool matches(DefsHost& host, const char* line, std::int32_t length, MatchOffsets& offsets) const;
  bool filterable() const { return !dynamic_ && prepared_.key().has_key(); }
  const LiteralKey& key() const { return prepared_.key(); }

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
