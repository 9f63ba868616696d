// The delay ring: what it holds, what it pushes out, and in which order.
#include "logs/delay_ring.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zelbar {
namespace {

struct Piece {
  LogKind kind;
  std::int32_t delay;
  std::string text;
  bool operator==(const Piece&) const = default;
};

class RecordingWriter : public LogEntryWriter {
 public:
  void write_log_entry(LogKind kind, std::int32_t delay, std::string_view text) override {
    // A string_view owns no text, so the piece keeps a copy that can be compared after the ring
    // has reused its space.
    written.push_back({kind, delay, std::string(text)});
  }
  std::vector<Piece> written;
};

bool add(DelayRing& ring, const Piece& p, LogEntryWriter& out) {
  return ring.add(p.text.data(), static_cast<std::int32_t>(p.text.size()), p.kind, p.delay, out);
}

TEST(DelayRing, HoldsOneEntryFewerThanItsSlotsAndPushesOutTheOldest) {
  DelayRing ring;
  ASSERT_TRUE(ring.reallocate(1000));
  // 62 is 1000 / 16 rounded down, and the 125 slots for size 2000 further on fit the same
  // division.
  EXPECT_EQ(ring.entry_slots(), 62);
  RecordingWriter out;
  std::vector<Piece> pieces;
  // Each piece has its own delay, so comparing the vectors checks the order as well as the
  // content.
  for (int i = 0; i < 100; ++i) pieces.push_back({LogKind::Prompt, i, std::string(1, static_cast<char>('!' + i))});
  for (const Piece& p : pieces) ASSERT_TRUE(add(ring, p, out));
  // The texts take only 100 bytes in all, so the slots are the limit here: 62 slots hold 61
  // entries, and 100 - 61 = 39 are pushed out.
  EXPECT_EQ(ring.entry_count(), 61);
  ASSERT_EQ(out.written.size(), 39u);
  EXPECT_EQ(out.written, std::vector<Piece>(pieces.begin(), pieces.begin() + 39));
  ring.flush(out);
  EXPECT_TRUE(ring.empty());
  EXPECT_EQ(out.written, pieces);
}

// Whatever the lengths, every piece comes out whole, once, in order: either
// pushed out by newer text or by the flush.
TEST(DelayRing, KeepsEveryPieceWholeAndInOrderWhateverItsLength) {
  for (std::int32_t size : {1000, 1017, 4096}) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
      // A fixed seed gives the same sequence on each run, so the size, seed and index in a failure
      // message are enough to repeat it.
      std::mt19937 random(seed);
      DelayRing ring;
      ASSERT_TRUE(ring.reallocate(size));
      RecordingWriter out;
      std::vector<Piece> pieces;
      for (int i = 0; i < 400; ++i) {
        int pick = static_cast<int>(random() % 10);
        // Mostly short pieces, some long ones, now and then the longest that fits.
        std::size_t n = pick < 6 ? random() % 4 : pick < 9 ? random() % 400 : static_cast<std::size_t>(size - 2);
        std::string text(n, static_cast<char>('a' + i % 26));
        // The capital marks where a piece begins, so a piece cut or joined at the wrong place
        // differs from what was added. An empty piece has no first character to mark.
        if (n > 0) text[0] = static_cast<char>('A' + i % 26);
        Piece p{i % 3 ? LogKind::Prompt : LogKind::Line, i, text};
        ASSERT_TRUE(add(ring, p, out)) << size << " " << seed << " " << i;
        pieces.push_back(p);
        ASSERT_LT(ring.entry_count(), ring.entry_slots());
        // After each add, the pieces written and the pieces held must add up to those added: none
        // lost, none doubled.
        ASSERT_EQ(out.written.size() + static_cast<std::size_t>(ring.entry_count()), pieces.size());
      }
      ring.flush(out);
      ASSERT_EQ(out.written, pieces) << size << " " << seed;
    }
  }
}

TEST(DelayRing, RefusesAPieceThatCanNeverFit) {
  DelayRing ring;
  ASSERT_TRUE(ring.reallocate(1000));
  RecordingWriter out;
  ASSERT_TRUE(add(ring, {LogKind::Line, 0, "kept"}, out));
  // The longest piece is the size less 2, here 998 bytes. A refusal at 999 must come before
  // anything is pushed out, so "kept" is still held and nothing is written.
  EXPECT_FALSE(add(ring, {LogKind::Line, 0, std::string(999, 'x')}, out));
  EXPECT_TRUE(out.written.empty());
  EXPECT_EQ(ring.entry_count(), 1);
  // The longest piece that fits pushes everything else out.
  EXPECT_TRUE(add(ring, {LogKind::Line, 0, std::string(998, 'y')}, out));
  // The long piece itself is still in the ring, as there was no flush.
  EXPECT_EQ(out.written, (std::vector<Piece>{{LogKind::Line, 0, "kept"}}));
}

TEST(DelayRing, ClearingTheOldestDelayTouchesOnlyTheOldest) {
  DelayRing ring;
  ASSERT_TRUE(ring.reallocate(1000));
  RecordingWriter out;
  ring.clear_oldest_delay();  // empty: nothing to do
  add(ring, {LogKind::Prompt, 50, "a"}, out);
  add(ring, {LogKind::Prompt, 7, "b"}, out);
  // Only the 50 of "a" becomes 0; "b" keeps its 7, and the order stays the same.
  ring.clear_oldest_delay();
  ring.flush(out);
  EXPECT_EQ(out.written, (std::vector<Piece>{{LogKind::Prompt, 0, "a"}, {LogKind::Prompt, 7, "b"}}));
}

TEST(DelayRing, ReallocatingToZeroDisables) {
  DelayRing ring;
  ASSERT_TRUE(ring.reallocate(2000));
  EXPECT_EQ(ring.size(), 2000);
  EXPECT_EQ(ring.entry_slots(), 125);
  ASSERT_TRUE(ring.reallocate(0));
  EXPECT_FALSE(ring.enabled());
  RecordingWriter out;
  // A disabled ring refuses even one byte, and add reports it by returning false.
  EXPECT_FALSE(add(ring, {LogKind::Line, 0, "x"}, out));
}

}  // namespace
}  // namespace zelbar
