// Cutting terminal input into keystrokes, whatever the chunks.
#include "console/keystroke_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelbar {
namespace {

using Keys = std::vector<std::string>;

// Gives the chunks in order to one splitter, so a sequence cut between two of them can still be
// joined. Bytes held back after the last chunk come out through expire() as one more key.
Keys split_all(const std::vector<std::string_view>& chunks) {
  KeystrokeSplitter splitter;
  Keys keys;
  for (std::string_view c : chunks)
    for (std::string& k : splitter.feed(c)) keys.push_back(std::move(k));
  if (splitter.holding()) keys.push_back(splitter.expire());
  return keys;
}

// ESC alone and ESC with "[" may be the start of something longer, so those two rows get their key
// from the expire() call in split_all. A carriage return or a second ESC ends an unfinished
// sequence and is not swallowed by it.
TEST(KeystrokeSplitterTest, SequencesStayWholeAndOtherBytesGoOneByOne) {
  struct Case {
    std::string input;
    Keys keys;
  } cases[] = {
      {"ab\r", {"a", "b", "\r"}},
      {"\x1b[Dx", {"\x1b[D", "x"}},
      {"\x1b[15~\x1bOw", {"\x1b[15~", "\x1bOw"}},
      {"\x1b[?6c", {"\x1b[?6c"}},
      {"\x1bx", {"\x1bx"}},
      {"\x1b\x1b[A", {"\x1b", "\x1b[A"}},
      {"\x1b[1\r", {"\x1b[1", "\r"}},
      {"\x1b", {"\x1b"}},
      {"\x1b[", {"\x1b["}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(split_all({c.input}), c.keys) << c.input;
    // The same input cut at every position gives the same keystrokes.
    for (std::size_t cut = 1; cut < c.input.size(); ++cut) {
      std::string_view all(c.input);
      EXPECT_EQ(split_all({all.substr(0, cut), all.substr(cut)}), c.keys) << c.input << " cut at " << cut;
    }
  }
}

TEST(KeystrokeSplitterTest, AnUnfinishedSequenceWaitsUntilItExpires) {
  KeystrokeSplitter splitter;
  EXPECT_TRUE(splitter.feed("a\x1b[").size() == 1);
  EXPECT_TRUE(splitter.holding());
  EXPECT_EQ(splitter.expire(), "\x1b[");
  EXPECT_FALSE(splitter.holding());
  // 102 bytes with no final letter. The first key holds 32 of them: ESC, "[" and 30 digits.
  std::string endless = "\x1b[" + std::string(100, '1');
  Keys keys = splitter.feed(endless);
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys[0].size(), 32u) << "a sequence that never ends is cut";
}

}  // namespace
}  // namespace zelbar
