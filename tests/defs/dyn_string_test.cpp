/*
 * Checks DynString, a growable byte string that tells null from empty and reports failures through
 * the DynContext it was created with. The context carries the memory limit and receives the error
 * code, so a failed call both returns false and sets engine_error. Capacity is checked as closely
 * as contents, because growth, shrinking and the limit all show there.
 */
#include "defs/dyn_string.h"

#include <gtest/gtest.h>

#include <string>

#include "defs/engine_error.h"

namespace zelbar {
namespace {

std::string bytes(int n, char c = 'x') { return std::string(static_cast<std::size_t>(n), c); }

// Short needs get 99 bytes; from 49 on, 99 bytes of slack are added (49 + 99 = 148), and from
// 101376 on the need is taken exactly. A non-zero mem caps the result, so 60 + 99 = 159 becomes
// 100; zero means no limit.
TEST(DynStringCapacity, FollowsTheSlackRule) {
  struct Case {
    std::int32_t needed, mem, capacity;
  } cases[] = {
      {1, 0, 99},          {48, 0, 99},         {49, 0, 148},          {101375, 0, 101474},
      {101376, 0, 101376}, {200000, 0, 200000}, {60, 100, 100},        {10, 50, 50},
  };
  for (const Case& c : cases)
    EXPECT_EQ(standard_capacity(c.needed, c.mem), c.capacity) << c.needed << " mem " << c.mem;
}

TEST(DynString, AppendToNullCreatesWithStandardCapacity) {
  DynContext ctx;
  DynString one(ctx);
  ASSERT_TRUE(one.append("a", 1));
  EXPECT_EQ(one.length(), 1);
  EXPECT_EQ(one.capacity(), 99);
  DynString many(ctx);
  ASSERT_TRUE(many.append(bytes(49)));
  EXPECT_EQ(many.capacity(), 148);
  EXPECT_STREQ(many.c_str(), bytes(49).c_str());
}

TEST(DynString, AMostlyEmptyLargeStringShrinksOnAppend) {
  DynContext ctx;
  DynString small = DynString::create_copy(ctx, bytes(10), 1000);
  ASSERT_EQ(small.capacity(), 1000);
  // 15 bytes in a capacity of 1000 are few enough for the append to move to a standard buffer of
  // 99; the 305 bytes below are not, and keep their 1000.
  small.append(bytes(5));
  EXPECT_EQ(small.capacity(), 99);
  EXPECT_EQ(small.view(), bytes(15));

  DynString big = DynString::create_copy(ctx, bytes(300), 1000);
  big.append(bytes(5));
  EXPECT_EQ(big.capacity(), 1000);
  EXPECT_EQ(big.length(), 305);
}

TEST(DynString, MemLimitRefusesLongerStringsAndKeepsTheOld) {
  DynContext ctx;
  ctx.mem = 100;
  DynString s(ctx);
  ASSERT_TRUE(s.assign(bytes(60)));
  EXPECT_EQ(s.capacity(), 100);  // capped by the limit, not 159
  DynString full = DynString::create_copy(ctx, "old", 99);
  EXPECT_FALSE(full.assign(bytes(101)));
  EXPECT_EQ(ctx.engine_error, kErrorTooLong);
  EXPECT_EQ(full.view(), "old");
  // Reset first, since otherwise the code left by the failed assign would satisfy the next check.
  // The append would need 3 + 98 = 101 bytes, one over the limit.
  ctx.engine_error = 0;
  EXPECT_FALSE(full.append(bytes(98)));
  EXPECT_EQ(ctx.engine_error, kErrorTooLong);
  EXPECT_EQ(full.view(), "old");
}

TEST(DynString, AppendingItsOwnSecondHalfSurvivesReallocation) {
  DynContext ctx;
  std::string text;
  for (int i = 0; i < 96; ++i) text += static_cast<char>('!' + i);
  // A full string: the append must move it.
  DynString s = DynString::create_copy(ctx, text, 96);
  // The source points into the string's own buffer. Growing from 96 to 144 bytes replaces that
  // buffer, so the bytes must be copied before the old one is freed.
  s.append(s.c_str() + 48, 48);
  EXPECT_EQ(s.view(), text + text.substr(48));
}

// Comparison yields exactly -1, 0 or 1, and a string that is a prefix of another sorts before it.
// Duplicating an empty string gives a null one, dropping its capacity.
TEST(DynString, DuplicateCompareAndFindTreatNullAsEmpty) {
  DynContext ctx;
  DynString null_string(ctx);
  DynString empty = DynString::create(ctx, 10);
  EXPECT_TRUE(empty.duplicate().is_null());
  EXPECT_EQ(empty.compare(null_string), 0);
  EXPECT_EQ(null_string.compare(null_string), 0);
  DynString abc = DynString::create_copy(ctx, "abc", 3);
  EXPECT_EQ(abc.compare("abd", 3), -1);
  EXPECT_EQ(abc.compare("ab", 2), 1);
  EXPECT_EQ(abc.compare("", 0), 1);
  EXPECT_EQ(null_string.compare("a", 1), -1);
  EXPECT_EQ(abc.compare("\xe9", 1), -1);  // bytes compare unsigned
  DynString copy = abc.duplicate();
  EXPECT_EQ(copy.capacity(), 3);
  EXPECT_EQ(copy.view(), "abc");
  EXPECT_EQ(abc.find("bc"), abc.c_str() + 1);
  EXPECT_EQ(abc.find(""), abc.c_str());
  EXPECT_EQ(null_string.find("a"), nullptr);
}

TEST(DynString, AddLengthGrowsKeepingContents) {
  DynContext ctx;
  DynString s(ctx);
  // Unlike append, add_length takes exactly the room it needs: capacity 5, not 99.
  ASSERT_TRUE(s.add_length(5));
  EXPECT_EQ(s.length(), 5);
  EXPECT_EQ(s.capacity(), 5);
  s.assign("hello");
  ASSERT_TRUE(s.add_length(200));
  EXPECT_EQ(s.length(), 205);
  EXPECT_EQ(s.view().substr(0, 5), "hello");
  EXPECT_EQ(s.c_str()[205], 0);
  ASSERT_TRUE(s.set_length(3));
  EXPECT_EQ(s.view(), "hel");
  // The length is 3 here, so the result would be -7; a negative length is refused with the
  // out-of-memory code.
  EXPECT_FALSE(s.add_length(-10));
  EXPECT_EQ(ctx.engine_error, kErrorOutOfMemory);
}

TEST(DynString, TruncateAndClearKeepCapacity) {
  DynContext ctx;
  DynString s = DynString::create_copy(ctx, "hello", 50);
  s.truncate(9);  // beyond the length: nothing
  EXPECT_EQ(s.view(), "hello");
  s.truncate(2);
  EXPECT_EQ(s.view(), "he");
  s.clear();
  EXPECT_EQ(s.length(), 0);
  EXPECT_EQ(s.capacity(), 50);
}

}  // namespace
}  // namespace zelbar
