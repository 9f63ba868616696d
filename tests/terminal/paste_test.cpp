// Pasting: short texts go out at once, long ones a line at a time, each
// line waiting for the host's echo or at most 450 ms.
#include <gtest/gtest.h>

#include <string>

#include "terminal_rig.h"

namespace zelbar::testing {
namespace {

// Drives a paste against a fake clipboard, clock and host. Both helpers deliver the answers as
// their last step, so sent() is current when they return, with one entry for each piece the host
// received.
struct PasteTest : ::testing::Test {
  void paste(const std::string& text) {
    rig.platform.clipboard = text;
    rig.terminal.terminal_pointer_event(PointerButton::PASTE, PointerAction::CLICK, 0, 0);
    rig.terminal.terminal_deliver_answers();
  }
  void step_at(std::int64_t ms) {
    rig.platform.ticks = ms;
    rig.terminal.terminal_paste_step();
    rig.terminal.terminal_deliver_answers();
  }
  std::vector<std::string>& sent() { return rig.host.typed; }

  TerminalRig rig{20, 4, 10};
};

TEST_F(PasteTest, ShortTextGoesOutInOnePiece) {
  // Goes out on the click alone, with no paste step. The longer text in the next test has 264
  // bytes and is paced.
  paste(std::string(255, 'x'));
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].size(), 255u);
  EXPECT_FALSE(rig.terminal.paste_pending());
}

TEST_F(PasteTest, LongTextGoesOutLineByLineAfterEachEcho) {
  const std::string a(100, 'a'), b(100, 'b'), c(60, 'c');
  paste(a + "\r\n" + b + "\r\n" + c);
  // The click only queues a long text; even its first line needs a step.
  EXPECT_TRUE(sent().empty());
  step_at(1000);
  ASSERT_EQ(sent().size(), 1u);
  // The CR LF pair has shrunk to the single CR that a Return key sends.
  EXPECT_EQ(sent()[0], a + "\r");
  step_at(1100);
  EXPECT_EQ(sent().size(), 1u);  // waiting for the echo
  rig.push("\r\n");              // the host echoed the line
  step_at(1101);
  ASSERT_EQ(sent().size(), 2u);
  EXPECT_EQ(sent()[1], b + "\r");
  // The second line went out at 1101, so this is 449 ms later and the wait is not over.
  step_at(1550);
  EXPECT_EQ(sent().size(), 2u);
  step_at(1551);  // 450 ms without an echo
  ASSERT_EQ(sent().size(), 3u);
  EXPECT_EQ(sent()[2], c);
  EXPECT_FALSE(rig.terminal.paste_pending());
  // A step after the end must not send anything again.
  step_at(3000);
  EXPECT_EQ(sent().size(), 3u);
}

TEST_F(PasteTest, AKeyPressDropsTheRestOfAPacedPaste) {
  paste(std::string(200, 'a') + "\r" + std::string(200, 'b'));
  // Sends the first of the two lines; the second is still queued when the paste is cancelled.
  step_at(10);
  rig.terminal.terminal_cancel_paste();
  // 990 ms after the first line, so the echo timeout would have released the second one had it
  // still been queued.
  step_at(1000);
  EXPECT_EQ(sent().size(), 1u);
  EXPECT_FALSE(rig.terminal.paste_pending());
}

TEST_F(PasteTest, TextIsTranslatedAndOnlyCrLfPairsShrink) {
  struct Case {
    int koi;
    std::string clipboard, expected;
  };
  // In the first row a lone LF and a lone CR pass through unchanged. In the last one the text ends
  // at the NUL; the explicit length of 5 keeps that NUL in the string, which a plain literal would
  // cut off at "ab".
  const Case cases[] = {
      {0, "a\nb\r\nc\rd", "a\nb\rc\rd"},
      {1, "\xE0\xC0x", "\xC1\xE1x"},  // Windows-1251 to KOI8-U
      {0, std::string("ab\0cd", 5), "ab"},
  };
  for (const Case& c : cases) {
    // A new rig for each case, since all_typed() would otherwise still hold the text of the case
    // before.
    TerminalRig r(10, 2, 0);
    r.config.KoiWinXlat = c.koi;
    r.platform.clipboard = c.clipboard;
    r.terminal.terminal_pointer_event(PointerButton::PASTE, PointerAction::CLICK, 0, 0);
    r.terminal.terminal_deliver_answers();
    EXPECT_EQ(r.host.all_typed(), c.expected);
  }
}

TEST_F(PasteTest, NothingToPasteSendsNothing) {
  // Clicks before the test has put anything on the clipboard, then with an explicitly empty text.
  rig.terminal.terminal_pointer_event(PointerButton::PASTE, PointerAction::CLICK, 0, 0);
  paste("");
  rig.terminal.terminal_pointer_event(PointerButton::PASTE, PointerAction::RELEASE, 0, 0);
  rig.terminal.terminal_deliver_answers();
  EXPECT_TRUE(sent().empty());
}

}  // namespace
}  // namespace zelbar::testing
