#include "defs/patterns.h"
#include "defs/patterns_index.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/word_delimiters.h"
#include "support/client_fixture.h"

namespace zelbar {
namespace {

constexpr std::string_view kWords = WordDelimiters::kNormalSet;

// The captures $1.. that a successful match gives, "" for an empty one.
std::vector<std::string> captures(const std::string& line, const MatchOffsets& m, int count) {
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i)
    out.push_back(m.first[i] < m.last[i] ? line.substr(m.first[i], m.last[i] - m.first[i]) : "");
  return out;
}

struct MatchCase {
  const char* pattern;  // unescaped
  const char* line;
  bool matches;
  std::vector<std::string> expected;  // $1, $2, ...
};

TEST(PlainPattern, MatchesAndCaptures) {
  const MatchCase cases[] = {
      {"&1 waves", "Gandalf waves", true, {"Gandalf"}},
      // A word wildcard under the start rule keeps the last word before the literal.
      {"$1 tells you", "The old man tells you", true, {"man"}},
      // One that ends the pattern keeps the first word after the literal.
      {"tells you $1", "X tells you go north", true, {"go"}},
      {"^You &1", "You see", true, {"see"}},
      {"^You &1", "Now You see", false, {}},
      {"You &1", "Now You see", true, {"see"}},
      // Between literals a word wildcard must be one word.
      {"a $1 z", "a b b z", false, {}},
      {"a $1 z", "a b z", true, {"b"}},
      {"a $1 z", "a b|c z", false, {}},
      {"&1", "anything at all", true, {"anything at all"}},
      {"$1", "one two three", true, {"three"}},
      {"^$1", "one two", true, {"one"}},
      {"^$1 tells", "The old man tells", false, {}},
      {"^&1 tells", "The old man tells", true, {"The old man"}},
      {"^tells", "The old man tells", false, {}},
      {"x&1y&2z", "axbbyccz", true, {"bb", "cc"}},
      // Once a wildcard has captured, the start rule no longer applies.
      {"&1 says $2", "Bob says hello there", true, {"Bob", "hello"}},
      // Each literal at its first occurrence after the previous one.
      {"a&1b", "aXbYb", true, {"X"}},
      {"&2 hits &1.", "The orc hits you.", true, {"you", "The orc"}},
      {"you", "You", false, {}},
      {"^", "whatever", true, {}},
      {"rabbit", "You see a rabbit.", true, {}},
      {"rabbit", "You see a rabbi", false, {}},
      {"&01 x", "a x", true, {"a"}},
      {"&0 x", "a x", false, {}},
      {"&10 x", "a x", false, {}},
      // Two wildcards in a row: the first takes what is left, nothing is read past the line.
      {"&1&2", "abc", true, {"abc", ""}},
      {"$1&2", "ab cd", true, {"cd", ""}},
      {"^$1&2", "ab cd", true, {"ab", " cd"}},
      {"x &1", "x ", true, {""}},
      {"x $1", "x ", true, {""}},
  };
  for (const MatchCase& c : cases) {
    PlainPattern pattern(c.pattern);
    MatchOffsets m;
    std::string line = c.line;
    PatternOutcome outcome = pattern.match(line.data(), static_cast<std::int32_t>(line.size()), kWords, m);
    ASSERT_EQ(outcome == PatternOutcome::Match, c.matches) << c.pattern << " / " << c.line;
    if (!c.matches) continue;
    EXPECT_EQ(captures(line, m, static_cast<int>(c.expected.size())), c.expected) << c.pattern << " / " << c.line;
    EXPECT_EQ(m.first[0], 0);
    EXPECT_EQ(m.last[0], static_cast<std::int32_t>(line.size()));
  }
}

TEST(PlainPattern, WordsFollowTheDelimiterSet) {
  PlainPattern pattern("a $1 z");
  MatchOffsets m;
  std::string line = "a b,c z";
  EXPECT_EQ(pattern.match(line.data(), 7, kWords, m), PatternOutcome::Match);
  EXPECT_EQ(pattern.match(line.data(), 7, WordDelimiters::kProgramSet, m), PatternOutcome::NoMatch);
}

TEST(PlainPattern, AWildcardWithoutDigitIsReportedOnlyWhenReached) {
  PlainPattern pattern("foo$x");
  MatchOffsets m;
  EXPECT_EQ(pattern.match("a foo b", 7, kWords, m), PatternOutcome::MissingDigit);
  EXPECT_EQ(pattern.missing_digit_after(), '$');
  EXPECT_EQ(pattern.match("a bar b", 7, kWords, m), PatternOutcome::NoMatch);
}

TEST(PlainPattern, LengthNotTerminatorEndsTheLine) {
  PlainPattern pattern("b&1");
  MatchOffsets m;
  const char line[] = "abcdef";
  ASSERT_EQ(pattern.match(line, 4, kWords, m), PatternOutcome::Match);
  EXPECT_EQ(m.last[1], 4);
  EXPECT_EQ(pattern.match(line, 1, kWords, m), PatternOutcome::NoMatch);
}

// Every entry whose literal occurs in the text must come out as a
// candidate, before and after the index re-files entries under their
// rarest triple.
TEST(LiteralIndex, EveryEntryWhoseLiteralOccursIsACandidate) {
  const std::vector<std::string> literals = {"rabbit", "orc", "x", "b", "zz", "hits you", ".", "", "The ",
                                             "tells you '", "Exits:", "HP:", "ab"};
  LiteralIndex index;
  for (const std::string& literal : literals) {
    LiteralKey key;
    key.choose(literal);
    index.add(key);
  }
  std::mt19937 rng(5);
  const char alphabet[] = "abxz .:'HPThe";
  std::vector<std::uint64_t> bits;
  for (int round = 0; round < 10000; ++round) {
    std::string text;
    // Texts that hold some literals and random bytes around them.
    for (int k = 0; k < 4; ++k) {
      if (rng() % 2) text += literals[rng() % literals.size()];
      for (int n = static_cast<int>(rng() % 6); n > 0; --n) text += alphabet[rng() % (sizeof alphabet - 1)];
    }
    index.candidates(text.data(), static_cast<std::int32_t>(text.size()), bits);
    for (std::size_t i = 0; i < literals.size(); ++i) {
      bool candidate = (bits[i / 64] >> (i % 64)) & 1;
      if (text.find(literals[i]) != std::string::npos) {
        ASSERT_TRUE(candidate) << text << " / " << literals[i];
      }
    }
  }
  index.candidates("You see a rabbit.", 17, bits);
  std::vector<int> found;
  LiteralIndex::for_each_candidate(bits, [&](int i) {
    found.push_back(i);
    return false;
  });
  // Here exactly the literals that occur: rabbit, b, ".", the empty one, ab.
  EXPECT_EQ(found, (std::vector<int>{0, 3, 6, 7, 12}));
}

TEST(RegexPattern, SubexpressionsBecomeCapturesAndUnmatchedOnesAreEmpty) {
  RegexPattern regex;
  std::string error;
  ASSERT_TRUE(regex.compile("^([a-z]+) tells you (x)?'(.*)'$", error)) << error;
  std::string line = "bob tells you 'go north'";
  MatchOffsets m;
  ASSERT_TRUE(regex.matches(line.data(), static_cast<std::int32_t>(line.size()), m));
  EXPECT_EQ(captures(line, m, 4), (std::vector<std::string>{"bob", "", "go north", ""}));
  EXPECT_EQ(m.first[0], 0);
  EXPECT_EQ(m.last[0], static_cast<std::int32_t>(line.size()));
  EXPECT_FALSE(regex.matches("Bob tells you 'x'", 17, m));
}

TEST(RegexPattern, CompileErrorsGiveTheLibraryText) {
  RegexPattern regex;
  std::string error;
  EXPECT_FALSE(regex.compile("^a[b", error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(regex.compiled());
}

class MatchPatternTest : public testing::ClientFixture {
 protected:
  bool match(const char* pattern, std::string line, MatchOffsets& m) {
    return match_pattern(engine(), pattern, line.data(), static_cast<std::int32_t>(line.size()), m);
  }
};

TEST_F(MatchPatternTest, StoredPatternsAreUnescapedBeforeReading) {
  MatchOffsets m;
  // "\&" reads as a wildcard once unescaped; "\\&" keeps a backslash before it.
  EXPECT_TRUE(match("a\\&1", "abc", m));
  EXPECT_FALSE(match("a\\\\&1", "abc", m));
  EXPECT_TRUE(match("a\\\\&1", "a\\&1", m));
  EXPECT_TRUE(match("\\101B", "xAB", m));
  EXPECT_EQ(screen(), "");
}

TEST_F(MatchPatternTest, BadPatternIsReportedEachTime) {
  MatchOffsets m;
  EXPECT_FALSE(match("foo$x", "foo", m));
  EXPECT_FALSE(match("foo$x", "foo", m));
  EXPECT_EQ(screen(), "#error: bad action pattern `foo$x'\r\n#missing digit after `$'\r\n"
                      "#error: bad action pattern `foo$x'\r\n#missing digit after `$'\r\n");
}

}  // namespace
}  // namespace zelbar
