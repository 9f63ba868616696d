// The history ring, the completion words, and the "#add" / "#put" commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/history.h"
#include "input/user_input.h"
#include "support/client_fixture.h"

namespace zelbar {
namespace {

// Copies the words into strings, so a list taken earlier stays valid when the ring changes
// afterwards.
std::vector<std::string> words_of(const WordRing& ring) {
  std::vector<std::string> words;
  for (auto w : ring.words_oldest_first()) words.emplace_back(w);
  return words;
}

using Words = std::vector<std::string>;

TEST(WordRingTest, NewestIsFirstAfterTheHeadAndOldestDropsWhenFull) {
  WordRing ring;
  ring.add("alpha");
  ring.add("beta");
  EXPECT_EQ(words_of(ring), (Words{"alpha", "beta"}));
  // The head is not a word itself: its next link leads to the newest word, and further next links
  // lead to older ones.
  int newest = ring.slot(ring.head()).next;
  EXPECT_EQ(*ring.slot(newest).word, "beta");

  WordRing full;
  // The words run from w0 to w512. The two oldest drop out, which leaves 512 - 2 + 1 = 511.
  for (int i = 0; i < 513; ++i) full.add("w" + std::to_string(i));
  Words kept = words_of(full);
  EXPECT_EQ(kept.front(), "w2");
  EXPECT_EQ(kept.back(), "w512");
  EXPECT_EQ(kept.size(), 511u);
}

TEST(WordRingTest, MovingASlotBeforeTheHeadTakesItOutOfTheWalk) {
  WordRing ring;
  for (const char* w : {"one", "two", "three"}) ring.add(w);
  int three = ring.slot(ring.head()).next;
  int two = ring.slot(three).next;
  // Taking a word out needs two steps: its slot is emptied, then moved before the head, where the
  // walk does not reach it.
  ring.slot(two).word.reset();
  ring.move_before_head(two);
  EXPECT_EQ(words_of(ring), (Words{"one", "three"}));
  // The freed slot is the next one written and emptied.
  ring.add("four");
  EXPECT_EQ(words_of(ring), (Words{"one", "three", "four"}));
}

TEST(WordRingTest, LinesAreSplitAtTheDelimitersIntoWordsOfThreeOrMore) {
  struct Case {
    const char* line;
    const char* delimiters;
    Words words;
  };
  // Words of one or two bytes are dropped, and so is "#bar" despite its length. A run of
  // delimiters yields no empty words. Without delimiters the whole line is one word, blanks
  // included.
  const Case cases[] = {
      {"say hello world", " |", {"say", "hello", "world"}},
      {"go to #bar ab abc", " |", {"abc"}},
      {"north|  south", " |", {"north", "south"}},
      {"f(x,yy)=zzz", " <>!=(),|\"'{}[]+-/*%", {"zzz"}},
      {"kill orc", "", {"kill orc"}},
  };
  for (const Case& c : cases) {
    WordRing ring;
    add_words_of_line(ring, c.line, c.delimiters);
    EXPECT_EQ(words_of(ring), c.words) << c.line;
  }
}

class HistoryTest : public testing::ClientFixture {
 protected:
  UserInput& input() { return client->input(); }
};

TEST_F(HistoryTest, StoringAdvancesAndWrapsAfter128Lines) {
  for (int i = 0; i < 130; ++i) history_store(input(), "line" + std::to_string(i));
  const HistoryRing& h = input().history();
  EXPECT_EQ(h.next(), 2);
  EXPECT_EQ(*h.slot(h.slot_before_next(1)), "line129");
  // Going back 128 from slot 2 comes round to slot 2 itself, which holds the oldest line still
  // kept.
  EXPECT_EQ(*h.slot(h.slot_before_next(128)), "line2");
  history_list(input(), 200);
  std::string listing = screen();
  EXPECT_EQ(listing.rfind("#127: line3\r\n", 0), 0u) << listing.substr(0, 40);
  EXPECT_NE(listing.find("# 1: line129\r\n"), std::string::npos);
  EXPECT_EQ(listing.find("line2\r\n"), std::string::npos);
}

TEST_F(HistoryTest, ListingShowsAgesAndAnEmptyHistoryWritesOneLineEnd) {
  history_list(input(), 5);
  EXPECT_EQ(screen(), "\r\n");
  history_enter(input(), "look");
  history_enter(input(), "say hi");
  history_list(input(), 5);
  EXPECT_EQ(screen(), "# 2: look\r\n# 1: say hi\r\n");
  // 0 means one screen: `lines` less one.
  engine().set_lines(2);
  history_list(input(), 0);
  EXPECT_EQ(screen(), "# 1: say hi\r\n");
  EXPECT_EQ(input().history().browse(), input().history().next());
}

TEST_F(HistoryTest, RunningAnEntryEchoesWhatItSends) {
  history_enter(input(), "look");
  history_enter(input(), "north|south");
  // Entries are counted back from the newest: 1 is "north|south" and 2 is "look".
  history_run(input(), 2);
  EXPECT_EQ(sent(), "look\n");
  EXPECT_EQ(screen(), "[look]\r\n");
  history_run(input(), 1);
  // The bar separates commands, so this one entry is sent as two lines.
  EXPECT_EQ(sent(), "north\nsouth\n");
  history_run(input(), 50);  // an empty slot runs nothing
  EXPECT_EQ(sent(), "");
}

TEST_F(HistoryTest, PutStoresTheLineAndItsWords) {
  type("#put say hello world");
  const HistoryRing& h = input().history();
  EXPECT_EQ(*h.slot(h.slot_before_next(1)), "say hello world");
  EXPECT_EQ(words_of(input().words()), (Words{"say", "hello", "world"}));
  type("#put");
  type("#put    ");
  // The bare #put stored nothing, while the one followed by blanks stored a line, so the count
  // rose from 1 to 2.
  EXPECT_EQ(h.next(), 2) << "spaces are text for #put";
  // Checks that the stored line has nothing but blanks, without fixing how many of them survive.
  EXPECT_EQ(h.slot(h.slot_before_next(1))->find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(screen(), "");
}

TEST_F(HistoryTest, AddKeepsWordsLongerThanTwoBytes) {
  type("#add go north  eastward ab");
  EXPECT_EQ(words_of(input().words()), (Words{"north", "eastward"}));
  // An escaped separator reaches the command as a delimiter; the split goes on.
  type("#add alpha\\|beta");
  // The new words join those of the first #add; the ring is not started afresh for each command.
  EXPECT_EQ(words_of(input().words()), (Words{"north", "eastward", "alpha", "beta"}));
  EXPECT_EQ(input().history().next(), 0) << "#add does not touch the history";
}

}  // namespace
}  // namespace zelbar
