/*
 * Checks backslash escaping and its reversal, the scanners that honour escapes and quotes, and
 * plain byte searches, mostly by running tables of inputs against exact results. The scanners
 * report a miss as the end of the text, while the byte searches return null. The buffer and
 * string_view forms of the word splitter run on the same rows and must agree.
 */
#include "defs/text_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zelbar {
namespace {

// The text is taken by value because unescape_text rewrites it in place; the returned length then
// cuts off the leftover tail.
std::string unescaped(std::string text) {
  text.resize(static_cast<std::size_t>(unescape_text(text.data())));
  return text;
}

// A run of backslashes loses one, so four become three, unless a backtick follows, which is then
// dropped instead. Three octal digits after a single backslash make one byte: 101 is 65, 'A'. Two
// digits do not, so \10 gives 10.
TEST(Unescape, Rules) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"\\101", "A"},         {"\\\\101", "\\101"}, {"abc\\", "abc"},   {"\\`", "\\"},
      {"\\\\\\\\", "\\\\\\"}, {"\\x", "x"},         {"\\10", "10"},     {"\\777", "\xff"},
      {"a\\|b", "a|b"},       {"", ""},             {"\\\\`", "\\\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(unescaped(c.in), c.out) << c.in;
}

// Bytes outside printable ASCII become a backslash and three octal digits, as 0xe9 becomes \351. A
// backslash that ends the text, or stands before a backtick, gets a backtick after it, which
// unescaping takes away again.
TEST(Escape, Rules) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a=b", "a\\=b"},      {"end\\", "end\\`"},  {"\xe9", "\\351"},   {"\x07", "\\007"},
      {"{x};(y)\"", "\\{x\\}\\;\\(y\\)\\\""},       {"\\n", "\\\\n"},    {"\\`", "\\``"},
      {"plain text", "plain text"},                 {"\x7f", "\\177"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escape_text(c.in), c.out) << c.in;
    // Four bytes per input byte cover the longest escape, a backslash with three digits, and one
    // more holds the null. The '?' filling makes a missing terminator show.
    std::string buffer(c.in.size() * 4 + 1, '?');
    escape_into_buffer(buffer.data(), c.in.c_str());
    EXPECT_STREQ(buffer.c_str(), c.out.c_str());
  }
}

TEST(Escape, RoundTripsThroughUnescape) {
  const std::string texts[] = {"a=b", "x\\", "\\\\", "\\`a", "mixed {a} \"q\" \x01\xff", "\\\\\\y", "``"};
  for (const std::string& t : texts) EXPECT_EQ(unescaped(escape_text(t)), t) << t;
}

TEST(Escape, IntoDynAppendsOrReplaces) {
  DynContext ctx;
  DynString s = DynString::create_copy(ctx, "x=", 2);
  ASSERT_TRUE(escape_into_dyn(s, "a;b", 3, true));
  EXPECT_EQ(s.view(), "x=a\\;b");
  ASSERT_TRUE(escape_into_dyn(s, "(", 1, false));
  EXPECT_EQ(s.view(), "\\(");
  ctx.mem = 100;
  std::string long_text(40, 'z');
  // Room is judged by the worst case, although forty plain letters would need no escapes.
  EXPECT_FALSE(escape_into_dyn(s, long_text.data(), 40, false));  // 160 bytes reserved > mem
  EXPECT_EQ(ctx.engine_error, 16);
}

// A miss gives the text's length, as does a parenthesis left open. In a\\;b the whole backslash
// run escapes the semicolon, so the answer is 5, not 3.
TEST(FindUnquotedSeparator, SkipsQuotesParenthesesBracesAndEscapes) {
  struct Case {
    std::string text;
    std::size_t at;
  } cases[] = {
      {"a(b;c);d", 6},        {"\"x ; y\" ; z", 8}, {"a\\;b;c", 4},      {"{a;b};c", 5},
      {"no separator", 12},   {";first", 0},        {"a\\\\;b", 5},      {"(unbalanced;", 12},
      {"a`;b;c", 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<std::size_t>(find_unquoted_separator(c.text.c_str(), ';') - c.text.c_str()), c.at)
        << c.text;
}

TEST(FindUnescaped, IgnoresCharactersAfterABackslash) {
  struct Case {
    std::string text;
    char ch;
    std::size_t at;
  } cases[] = {
      {"=abc", '=', 0}, {"a\\=b=c", '=', 4}, {"abc", '=', 3}, {"a\\\\b", '\\', 1}, {"x\\`", '`', 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<std::size_t>(find_unescaped(c.text.c_str(), c.ch) - c.text.c_str()), c.at) << c.text;
}

TEST(NextWord, SplitsAtDelimitersButLeavesTheSeparator) {
  char word[16];
  const char* text = "  alias x=y";
  const char* rest = next_word(word, sizeof word, text, " |", '|');
  EXPECT_STREQ(word, "alias");
  EXPECT_STREQ(rest, "x=y");
  rest = next_word(word, sizeof word, "n|e", " |", '|');
  EXPECT_STREQ(word, "n");
  EXPECT_STREQ(rest, "|e");
  // Size 4 holds three letters and the null; the rest of the long word is skipped, not handed
  // back.
  rest = next_word(word, 4, "longword rest", " |", '|');
  EXPECT_STREQ(word, "lon");
  EXPECT_STREQ(rest, "rest");
  rest = next_word(word, sizeof word, "   ", " |", '|');
  EXPECT_STREQ(word, "");
  EXPECT_STREQ(rest, "");
  rest = next_word(word, sizeof word, "a,b c", "", '|');  // an empty set: the whole rest
  EXPECT_STREQ(word, "a,b c");
}

TEST(SplitWord, AgreesWithNextWordAndStaysInsideTheView) {
  struct Case {
    std::string text;
    std::string word;
    std::string rest;
  } cases[] = {
      {"  alias x=y", "alias", "x=y"}, {"n|e", "n", "|e"}, {"   ", "", ""}, {"", "", ""}, {"word", "word", ""},
      {"a  b", "a", " b"},
  };
  for (const Case& c : cases) {
    WordSplit split = split_word(c.text, " |", '|');
    EXPECT_EQ(split.word, c.word) << c.text;
    EXPECT_EQ(split.rest, c.rest) << c.text;
    char word[16];
    EXPECT_EQ(std::string(next_word(word, sizeof word, c.text.c_str(), " |", '|')), c.rest) << c.text;
    EXPECT_EQ(word, c.word) << c.text;
  }
  // A view that ends inside a longer text: nothing past its end is read.
  std::string_view inside = std::string_view("first second").substr(0, 3);
  EXPECT_EQ(split_word(inside, " ", '|').word, "fir");
  EXPECT_EQ(find_unquoted_separator(std::string_view("a(b);c").substr(0, 3), ';'), 3u);
  EXPECT_EQ(find_unquoted_separator(std::string_view("ab;c").substr(0, 2), ';'), 2u);
}

TEST(VisibleWidth, CountsColumnsNotEscapes) {
  EXPECT_EQ(visible_width("\x1b[1;31mab\x1b[0m", 80), 2);
  EXPECT_EQ(visible_width("abcde\rfgh", 80), 3);
  EXPECT_EQ(visible_width("\x1b" "7x\t\x01\xe9", 80), 2);
  std::string wide(85, 'w');
  // The 85 letters fill one row of 80 and put 5 on the next. The return goes back only to the
  // start of that second row, giving 80 + 2.
  EXPECT_EQ(visible_width((wide + "\rab").c_str(), 80), 82);
}

TEST(ByteSearches, HandleEmptyAndMissingRanges) {
  const char* text = "hello";
  EXPECT_EQ(bytes_find(text, 5, "ll", 2), text + 2);
  EXPECT_EQ(bytes_find(text, 5, "", 0), text);
  EXPECT_EQ(bytes_find(text, 0, "h", 1), nullptr);
  EXPECT_EQ(bytes_find(text, 5, "x", -1), nullptr);
  EXPECT_EQ(bytes_find_any(text, 5, "ol", 2), text + 2);
  EXPECT_EQ(bytes_find_any(text, 5, "", 0), text);
  EXPECT_EQ(bytes_find_any(text, 5, "z", 1), nullptr);
  EXPECT_EQ(bytes_find_any_last(text, 5, "l", 1), text + 3);
  // Searching backwards, an empty set matches at the end of the range; searching forwards, at its
  // start.
  EXPECT_EQ(bytes_find_any_last(text, 5, "", 0), text + 5);
  EXPECT_EQ(bytes_find_any_last(text, 0, "", 0), text);
  EXPECT_EQ(bytes_find_any_last(text, 0, "l", 1), nullptr);
}

}  // namespace
}  // namespace zelbar
