/*
 * Tests the two containers that hold definitions: NameTable, which finds names by hash and also
 * lists them sorted, and OrderedList, a singly linked list whose order is chosen by position or by
 * a comparison. In both, a lookup yields a position that the remove call then takes, so removal
 * needs no second search. Much of the checking concerns equal entries, where the order of
 * insertion decides which one is found first.
 */
#include "defs/name_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "defs/ordered_list.h"

namespace zelbar {
namespace {

// A length of -1 hashes up to the terminator, while 5 reads just the first five bytes, so
// "timerxyz" gives the value of "timer". Bytes above 127 must not make the hash negative.
TEST(NameHash, KnownValues) {
  EXPECT_EQ(name_hash("a", -1), 97);
  EXPECT_EQ(name_hash("prompt", -1), 17);
  EXPECT_EQ(name_hash("last_line", -1), 90);
  EXPECT_EQ(name_hash("timer", -1), 43);
  EXPECT_EQ(name_hash("timerxyz", 5), 43);
  EXPECT_GE(name_hash("\xff\xfe\x80", -1), 0);
}

std::vector<std::string> ascending(NameTable<int>& table) {
  std::vector<std::string> names;
  table.for_each_ascending([&](auto& node) { names.push_back(node.name); });
  return names;
}

// Order is by unsigned byte value: B (66) comes before ab, a prefix comes before the longer name,
// and the byte 0xe9 sorts last rather than first as a negative char would.
TEST(NameTable, KeepsNamesSortedAndFindsThemByHash) {
  NameTable<int> table;
  for (const char* name : {"b", "abc", "ab", "\xe9t", "B"}) table.insert(name, 1);
  EXPECT_EQ(ascending(table), (std::vector<std::string>{"B", "ab", "abc", "b", "\xe9t"}));
  EXPECT_NE(table.find("ab"), nullptr);
  EXPECT_EQ(table.find("a"), nullptr);
  ASSERT_TRUE(table.remove(table.lookup("abc")));
  EXPECT_EQ(ascending(table), (std::vector<std::string>{"B", "ab", "b", "\xe9t"}));
  EXPECT_EQ(table.find("abc"), nullptr);
  EXPECT_EQ(table.size(), 4);
  // Listing twice leaves the order as it was.
  EXPECT_EQ(ascending(table), ascending(table));
}

TEST(NameTable, ANewNodePrecedesAnEqualName) {
  NameTable<int> table;
  table.insert("x", 1);
  table.insert("x", 2);
  std::vector<int> payloads;
  table.for_each_descending([&](auto& node) { payloads.push_back(node.payload); });
  EXPECT_EQ(payloads, (std::vector<int>{2, 1}));
  EXPECT_EQ(table.find("x")->payload, 2);  // newest first in its hash chain
}

// The chains grow with the table; an equal name inserted before the growth
// must still lose to the newer one after it, and both stay listed in order.
TEST(NameTable, GrowingKeepsTheNewestOfEqualNamesFirst) {
  NameTable<int> table;
  table.insert("x", 1);
  // These insertions and the later 900 put growth both before and after the second x, so its chain
  // is rebuilt while it holds two equal names.
  for (int i = 0; i < 100; ++i) table.insert("n" + std::to_string(i), 0);
  table.insert("x", 2);
  for (int i = 100; i < 1000; ++i) table.insert("n" + std::to_string(i), 0);
  EXPECT_EQ(table.find("x")->payload, 2);
  for (int i = 0; i < 1000; i += 97) EXPECT_NE(table.find("n" + std::to_string(i)), nullptr) << i;
  // Removal takes the newest x, uncovering the older one with payload 1. Of 1 + 100 + 1 + 900 =
  // 1002 nodes, 1001 remain.
  ASSERT_TRUE(table.remove(table.lookup("x")));
  EXPECT_EQ(table.find("x")->payload, 1);
  EXPECT_EQ(table.size(), 1001);
  std::vector<std::string> names = ascending(table);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(table.find("missing"), nullptr);
}

// The list is intrusive: an element carries its own next link, and that link owns the element
// after it.
struct Item {
  int value;
  std::unique_ptr<Item> next;
};

std::vector<int> values(const OrderedList<Item>& list) {
  std::vector<int> v;
  list.for_each([&](const Item& i) { v.push_back(i.value); });
  return v;
}

// Positions count from 1, and the new item takes that place, pushing the old occupant back: 3
// gives 1, 2, 9, 3, 4. Zero, or a position past the end, appends.
TEST(OrderedList, NiceInsertPositions) {
  struct Case {
    int nice;
    std::vector<int> expected;
  } cases[] = {
      {1, {9, 1, 2, 3, 4}}, {3, {1, 2, 9, 3, 4}}, {0, {1, 2, 3, 4, 9}}, {5, {1, 2, 3, 4, 9}}, {50, {1, 2, 3, 4, 9}},
  };
  for (const Case& c : cases) {
    OrderedList<Item> list;
    for (int v : {1, 2, 3, 4}) list.nice_insert(std::make_unique<Item>(Item{v, nullptr}), 0);
    list.nice_insert(std::make_unique<Item>(Item{9, nullptr}), c.nice);
    EXPECT_EQ(values(list), c.expected) << "nice " << c.nice;
  }
}

TEST(OrderedList, InsertOrderedAndRemoveAtAPosition) {
  OrderedList<Item> list;
  // The predicate answers whether the fresh item must go past the current one. Being strict, it
  // stops at an equal value, so a later 3 lands before the earlier 3.
  auto ascending_before_equal = [](const Item& fresh, const Item& current) { return fresh.value > current.value; };
  for (int v : {5, 1, 3, 3}) list.insert_ordered(std::make_unique<Item>(Item{v, nullptr}), ascending_before_equal);
  EXPECT_EQ(values(list), (std::vector<int>{1, 3, 3, 5}));
  auto removed = OrderedList<Item>::remove_at(list.find([](const Item& i) { return i.value == 3; }));
  ASSERT_TRUE(removed);
  EXPECT_EQ(values(list), (std::vector<int>{1, 3, 5}));
  // A search without a match still gives a position that remove_at accepts; it removes nothing and
  // returns null.
  EXPECT_EQ(OrderedList<Item>::remove_at(list.find([](const Item& i) { return i.value == 7; })), nullptr);
}

}  // namespace
}  // namespace zelbar
