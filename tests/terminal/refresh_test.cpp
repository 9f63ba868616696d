// Painting: only changed cells are drawn, in runs of equal attributes, with
// the cursor, selection, reverse video and blinking folded in; rows that
// only moved are copied by a window that can.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "terminal_rig.h"

namespace zelbar::testing {
namespace {

using Drawn = RecordingPlatform::DrawnRun;

// Gives each test a terminal of 6 columns and 2 rows with 10 rows of scrollback. Tests use
// refresh() to look at one repaint; where the call under test paints by itself, they read the
// platform's drawn list directly, since refresh() would clear it first.
struct RefreshTest : ::testing::Test {
  // Refreshes and returns what was drawn by that refresh alone.
  std::vector<Drawn> refresh() {
    rig.platform.drawn.clear();
    rig.terminal.terminal_refresh();
    return rig.platform.drawn;
  }

  TerminalRig rig{6, 2, 10};
};

TEST_F(RefreshTest, DrawsOnlyWhatChangedInRunsOfEqualAttributes) {
  // Paints the initial screen, so that the second refresh finds nothing changed and later runs
  // come from the push alone.
  refresh();
  EXPECT_TRUE(refresh().empty());
  rig.push("\e[31mab\e[32mc");
  const std::vector<Drawn> runs = refresh();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "ab");
  // The digit 1 is the red of SGR 31 and becomes 2 for the green of SGR 32 below; the 9 before it
  // is the default background.
  EXPECT_EQ(runs[0].attributes, 0x00091000u);
  EXPECT_EQ(runs[1].text, "c");
  EXPECT_EQ(runs[1].column, 2);
  EXPECT_EQ(runs[1].attributes, 0x00092000u);
  // The cursor moved on to column 3 (unfocused window: the hollow cursor).
  EXPECT_EQ(runs[2].column, 3);
  // No text was written to this cell. It is drawn because the cursor bit alone makes it differ
  // from what was shown.
  EXPECT_EQ(runs[2].attributes, ATTR_DEFAULT | ATTR_CURSOR_UNFOCUSED);
  EXPECT_EQ(rig.platform.carets.back(), std::make_pair(3, 0));
}

TEST_F(RefreshTest, CursorBitsFollowFocusVisibilityAndBlink) {
  struct Case {
    bool focus, visible;
    int blink_setting;
    bool blink_on;
    Cell expected;
  };
  // With the blink setting at 0 the phase has no say: the second row expects a cursor although no
  // tick has turned it on. A hidden cursor yields no bit with or without focus.
  const Case cases[] = {
      {false, true, 0, false, ATTR_CURSOR_UNFOCUSED},
      {true, true, 0, false, ATTR_CURSOR_FOCUSED},
      {true, true, 1, true, ATTR_CURSOR_FOCUSED},
      {true, true, 1, false, 0},
      {true, false, 0, false, 0},
      {false, false, 0, false, 0},
  };
  for (const Case& c : cases) {
    TerminalRig r(4, 1, 0);
    r.config.BlinkCur = c.blink_setting;
    r.terminal.set_has_focus(c.focus);
    r.push(c.visible ? "\e[?25h" : "\e[?25l");
    // The blink clock starts in its off phase; one tick turns it on.
    if (c.blink_on) r.terminal.terminal_blink_tick(true);
    // Setting the focus or pushing may have painted already. Clearing the list and then
    // invalidating everything makes the first run start at cell 0, where the cursor is.
    r.platform.drawn.clear();
    r.terminal.terminal_invalidate_all();
    r.terminal.terminal_refresh();
    ASSERT_FALSE(r.platform.drawn.empty());
    EXPECT_EQ(r.platform.drawn[0].attributes & (ATTR_CURSOR_FOCUSED | ATTR_CURSOR_UNFOCUSED), c.expected)
        << "focus " << c.focus << " visible " << c.visible << " blink " << c.blink_setting;
  }
}

TEST_F(RefreshTest, ReverseVideoAndSelectionFlipTheReverseBit) {
  // Hides the cursor, whose bit would otherwise split the runs or change their attributes.
  rig.push("abcdef\e[?25l");
  refresh();
  rig.platform.drawn.clear();
  // Both ends belong to the selection, so columns 1 to 2 select "bc". The drag repaints by itself,
  // and only the two cells that changed.
  rig.terminal.terminal_pointer_event(PointerButton::SELECT, PointerAction::CLICK, 1, 0);
  rig.terminal.terminal_pointer_event(PointerButton::SELECT, PointerAction::DRAG, 2, 0);
  std::vector<Drawn> runs = rig.platform.drawn;
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "bc");
  EXPECT_EQ(runs[0].attributes, ATTR_DEFAULT | ATTR_REVERSE);
  rig.platform.drawn.clear();
  rig.push("\e[?5h");  // switching reverse video on refreshes at once
  runs = rig.platform.drawn;
  ASSERT_FALSE(runs.empty());
  // The last run lies in the empty second row, so the switch repaints the whole screen and not
  // just the text.
  EXPECT_EQ(runs.back().row, 1);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_EQ(runs[0].attributes, ATTR_DEFAULT | ATTR_REVERSE);
  EXPECT_EQ(runs[1].text, "bc");
  // Selection and reverse video each flip the bit, so the selected cells are back to normal.
  EXPECT_EQ(runs[1].attributes, ATTR_DEFAULT);
}

TEST_F(RefreshTest, BlinkingTextHidesOnlyWhileFocusedInTheOnPhase) {
  rig.config.BlinkText = 1;
  // Text blinking needs more than the cell attribute: this test turns on the setting and sends ESC
  // [ = 1 E, and the next one does neither.
  rig.push("\e[=1E\e[5mx\e[?25l");
  rig.platform.ticks = 1000;
  rig.terminal.terminal_blink_tick(false);  // text phase on
  refresh();
  rig.terminal.set_has_focus(true);
  rig.terminal.terminal_invalidate_all();
  std::vector<Drawn> runs = refresh();
  // A hidden character is drawn as a space. The blink bit is taken out of the run because the
  // terminal does the blinking itself here.
  EXPECT_EQ(runs[0].text[0], ' ');
  EXPECT_EQ(runs[0].attributes & ATTR_BLINK, 0u);
  // Nothing is invalidated this time: losing the focus changes how the cell looks, and that alone
  // gets it redrawn.
  rig.terminal.set_has_focus(false);
  runs = refresh();
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs[0].text, "x");
  EXPECT_EQ(runs[0].attributes & ATTR_BLINK, 0u);
}

TEST_F(RefreshTest, BlinkWithoutTextBlinkingKeepsTheBit) {
  rig.push("\e[5mx\e[?25l");
  const std::vector<Drawn> runs = refresh();
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs[0].text, "x");
  // The bit reaches the platform untouched and the character stays visible.
  EXPECT_NE(runs[0].attributes & ATTR_BLINK, 0u);
}

TEST_F(RefreshTest, NoContextMeansNothingHappens) {
  // Three line feeds on two rows move the screen top to 2, which makes a view at 0 differ from one
  // at the bottom.
  rig.push("\r\n\r\n\r\n");
  refresh();
  rig.terminal.terminal_scroll_view(1, 0);
  // New output would normally take the view back on the next refresh, so the check below shows
  // that a refresh without a context stops before that step.
  rig.push("x");
  rig.platform.can_draw = false;
  EXPECT_TRUE(refresh().empty());
  EXPECT_EQ(rig.terminal.view_top(), 0);  // not moved to the bottom either
}

TEST_F(RefreshTest, OutputReturnsTheViewToTheBottomWhenScrollOnDispIsOn) {
  for (int on : {1, 0}) {
    TerminalRig r(6, 2, 10);
    r.config.ScrollOnDisp = on;
    // Four lines on two rows put the screen top at 2: a view that returns reads 2, one that stays
    // reads 0.
    r.push("a\r\nb\r\nc\r\nd");
    r.terminal.terminal_refresh();
    r.terminal.terminal_scroll_view(1, 0);
    r.push("e");
    r.terminal.terminal_refresh();
    EXPECT_EQ(r.terminal.view_top(), on ? r.terminal.screen_top() : 0) << "ScrollOnDisp " << on;
  }
}

// Text, a bell and erasing the screen each return an unheld view.
TEST_F(RefreshTest, AHeldViewStaysWhereThePlayerReadsWhateverArrives) {
  for (const char* output : {"e", "\a", "\e[2J"}) {
    // The unheld pass shows that the same output does move the view, so the held pass cannot
    // succeed merely because nothing would have happened.
    for (bool held : {true, false}) {
      TerminalRig r(6, 2, 10);
      r.terminal.set_view_held(held);
      r.push("a\r\nb\r\nc\r\nd");
      r.terminal.terminal_refresh();
      r.terminal.terminal_scroll_view(1, 0);
      r.push(output);
      r.terminal.terminal_refresh();
      EXPECT_EQ(r.terminal.view_top(), held ? 0 : r.terminal.screen_top())
          << "held " << held << " output " << ::testing::PrintToString(std::string(output));
    }
  }
}

TEST_F(RefreshTest, KeysReturnTheViewWhenScrollOnKeyIsOn) {
  rig.config.ScrollOnKey = 1;
  rig.push("a\r\nb\r\nc\r\nd");
  refresh();
  rig.terminal.terminal_scroll_view(1, 0);
  // No output follows the scrolling, so the key flag alone brings the view back, and it does so at
  // the next refresh.
  rig.terminal.set_key_since_update();
  refresh();
  EXPECT_EQ(rig.terminal.view_top(), rig.terminal.screen_top());
}

TEST_F(RefreshTest, ScrolledBackViewDrawsHistoryAndPutsTheCaretBelow) {
  rig.push("a\r\nb\r\nc\r\nd");
  refresh();
  rig.platform.drawn.clear();
  // Goes two rows up from the view top of 2, to the row that holds "a".
  rig.terminal.terminal_scroll_view(0, -2);  // refreshes
  const std::vector<Drawn> runs = rig.platform.drawn;
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs[0].text.substr(0, 1), "a");
  // The cursor is at column 1 of screen row 1. The view starts 2 rows above the screen, so the
  // caret lands on row 1 + 2 = 3, below the two visible rows.
  EXPECT_EQ(rig.platform.carets.back(), std::make_pair(1, 3));
}

TEST_F(RefreshTest, RunsPassTheRowsLineSize) {
  // ESC # 6 makes the row double-width. The size reaches the platform twice, as a value of its own
  // and inside the attribute bits, and the two must agree.
  rig.push("\e#6ab\e[?25l");
  const std::vector<Drawn> runs = refresh();
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs[0].line_size, LINE_DOUBLE_WIDTH);
  EXPECT_EQ(runs[0].attributes & ATTR_LINE_SIZE, Cell{LINE_DOUBLE_WIDTH} << ATTR_LINE_SIZE_SHIFT);
}

TEST_F(RefreshTest, LongRowsAreDrawnInRunsOfAtMost1024) {
  TerminalRig wide(2500, 1, 0);
  // Without the cursor the blank row has equal attributes throughout, so only the length limit can
  // split it.
  wide.push("\e[?25l");
  wide.platform.drawn.clear();
  wide.terminal.terminal_invalidate_all();
  wide.terminal.terminal_refresh();
  ASSERT_EQ(wide.platform.drawn.size(), 3u);
  EXPECT_EQ(wide.platform.drawn[0].text.size(), 1024u);
  EXPECT_EQ(wide.platform.drawn[1].column, 1024);
  // 2500 columns split into 1024, 1024 and the remaining 452.
  EXPECT_EQ(wide.platform.drawn[2].text.size(), 2500u - 2048u);
}

TEST_F(RefreshTest, InvalidatedPixelsRedrawTheirCells) {
  rig.push("abcdef\r\n\e#6uvw\e[?25l");
  refresh();
  // Cells of 10 x 20 pixels: columns 1 ... 2 of row 0.
  rig.terminal.terminal_invalidate_rect({15, 5, 30, 19}, {10, 20});
  std::vector<Drawn> runs = refresh();
  ASSERT_EQ(runs.size(), 1u);
  // Pixels 15 to 29 touch columns 15 / 10 = 1 to 29 / 10 = 2; the right edge of 30 is exclusive,
  // or "d" would be drawn as well.
  EXPECT_EQ(runs[0].text, "bc");
  // On the double-width row the same pixels cover half as many columns.
  rig.terminal.terminal_invalidate_rect({15, 25, 30, 39}, {10, 20});
  runs = refresh();
  ASSERT_EQ(runs.size(), 1u);
  // Cells here are 20 pixels wide, so pixel 15 falls into column 15 / 20 = 0 instead of column 1.
  EXPECT_EQ(runs[0].column, 0);
  EXPECT_EQ(runs[0].text, "uvw");
}

// Any row of the store, also one the view does not show, comes with the
// cursor in its blink phase and the selection marked, as the view draws it.
TEST_F(RefreshTest, ShownRowsOutsideTheViewCarryCursorAndSelection) {
  rig.config.BlinkCur = 1;
  rig.terminal.set_has_focus(true);
  rig.push("a\r\nb\r\nc\r\nxyz");  // the cursor after "xyz" on the last row
  Terminal& t = rig.terminal;
  refresh();
  t.terminal_scroll_view(1, 0);
  ASSERT_LT(t.view_top() + t.rows(), t.screen_top() + 2);
  t.terminal_pointer_event(PointerButton::SELECT, PointerAction::CLICK, 1, 1, PointerRows::SCREEN);
  t.terminal_pointer_event(PointerButton::SELECT, PointerAction::DRAG, 2, 1, PointerRows::SCREEN);
  std::vector<Cell> cells(static_cast<std::size_t>(t.cols()) + 1);
  auto shown = [&](int x) {
    t.shown_row(t.screen_top() + 1, cells.data());
    return cells[static_cast<std::size_t>(x)];
  };
  EXPECT_EQ(shown(0) & ATTR_REVERSE, 0u);
  EXPECT_NE(shown(1) & ATTR_REVERSE, 0u);
  EXPECT_NE(shown(2) & ATTR_REVERSE, 0u);
  rig.platform.ticks = 1000;
  for (bool on : {true, false, true}) {
    t.terminal_blink_tick(false);
    EXPECT_EQ((shown(3) & ATTR_CURSOR_FOCUSED) != 0, on);
    rig.platform.ticks += kBlinkMs;
  }
}

// On either half of a wide character the cursor covers both halves, so
// the glyph is never split between two runs.
TEST_F(RefreshTest, TheCursorOnAWideCharacterCoversBothHalves) {
  struct Case {
    const char* to;
    std::vector<int> cursor_cells;
  };
  const Case cases[] = {
      {"\e[1;1H", {0}},     // a
      {"\e[1;2H", {1, 2}},  // the head of 漢
      {"\e[1;3H", {1, 2}},  // its tail
      {"\e[1;4H", {3}},     // b
  };
  for (const Case& c : cases) {
    TerminalRig r(6, 1, 0);
    r.config.CharacterSet = "UTF-8";
    r.terminal.set_has_focus(true);
    r.push(std::string("a\xE6\xBC\xA2" "b") + c.to);
    std::vector<Cell> cells(7);
    r.terminal.shown_row(r.terminal.screen_top(), cells.data());
    std::vector<int> cursor_cells;
    for (int x = 0; x < 6; ++x)
      if (cells[static_cast<std::size_t>(x)] & ATTR_CURSOR_FOCUSED) cursor_cells.push_back(x);
    EXPECT_EQ(cursor_cells, c.cursor_cells) << c.to + 1;
  }
  // Drawn, the head and its tail make one run under the cursor.
  TerminalRig r(6, 1, 0);
  r.config.CharacterSet = "UTF-8";
  r.terminal.set_has_focus(true);
  r.push("a\xE6\xBC\xA2" "b\e[1;3H");
  r.platform.drawn.clear();
  r.terminal.terminal_invalidate_all();
  r.terminal.terminal_refresh();
  ASSERT_GE(r.platform.drawn.size(), 2u);
  EXPECT_EQ(r.platform.drawn[1].column, 1);
  EXPECT_EQ(r.platform.drawn[1].code_points.size(), 2u);
  EXPECT_NE(r.platform.drawn[1].attributes & ATTR_CURSOR_FOCUSED, 0u);
}

TEST_F(RefreshTest, BlinkPhasesChangeAfter450Milliseconds) {
  rig.config.BlinkCur = 1;
  rig.terminal.set_has_focus(true);
  // Invalidates everything first so that the cell under the cursor is drawn on each call. If the
  // phase had not changed, a plain refresh would draw nothing and runs[0] would not exist.
  auto cursor_drawn = [&] {
    rig.terminal.terminal_invalidate_all();
    const std::vector<Drawn> runs = refresh();
    return (runs[0].attributes & ATTR_CURSOR_FOCUSED) != 0;
  };
  rig.platform.ticks = 1000;
  // Turns the cursor phase on and starts the count at 1000, so 1449 is still too early by one
  // millisecond and 1450 flips it.
  rig.terminal.terminal_blink_tick(true);
  EXPECT_TRUE(cursor_drawn());
  rig.platform.ticks = 1449;
  rig.terminal.terminal_blink_tick(false);
  EXPECT_TRUE(cursor_drawn());
  rig.platform.ticks = 1450;
  rig.terminal.terminal_blink_tick(false);
  EXPECT_FALSE(cursor_drawn());
  rig.platform.ticks = 1000;  // the clock went back: flips at once
  rig.terminal.terminal_blink_tick(false);
  EXPECT_TRUE(cursor_drawn());
}

// Each row of the picture as its characters, then each cell's attributes.
std::vector<std::string> picture_rows(const RecordingPlatform& platform) {
  std::vector<std::string> rows;
  for (const auto& cells : platform.picture) {
    std::string characters, attributes;
    for (const RecordingPlatform::ShownCell& cell : cells) {
      characters.push_back(cell.code == 0 ? '.' : static_cast<char>(cell.code & 0xFF));
      attributes += " " + std::to_string(static_cast<unsigned long long>(cell.attributes));
    }
    rows.push_back(characters + " |" + attributes);
  }
  return rows;
}

// A window that copies rows: after each change the picture it holds is the
// one that drawing every cell makes, and text that only moved was copied,
// not drawn. The screen is 10 x 6 with 8 lines written, so it has scrolled.
TEST(RefreshCopies, MovedRowsAreCopiedAndThePictureIsAFullDrawing) {
  struct Case {
    const char* name;
    std::function<void(TerminalRig&)> change;
    int copied_rows;      // rows copied in all; -1: not checked
    int most_drawn_rows;  // rows that any draw touched; -1: not checked
  };
  const Case cases[] = {
      {"a line at the bottom", [](TerminalRig& r) { r.push("\r\nnew"); }, 5, 2},
      {"three lines at once", [](TerminalRig& r) { r.push("\r\nx\r\ny\r\nz"); }, 3, 4},
      {"more than a screen",
       [](TerminalRig& r) {
         for (int i = 0; i < 8; ++i) r.push("\r\nmore " + std::to_string(i));
       },
       0, 6},
      {"a scroll region above a status line",
       [](TerminalRig& r) {
         r.push("\e[6;1Hstatus\e[1;5r\e[5;1H");
         r.terminal.terminal_refresh();
         r.push("\nnew");
       },
       4, 3},
      {"reverse index at the top",
       [](TerminalRig& r) {
         r.push("\e[H");
         r.terminal.terminal_refresh();
         r.push("\eMtop");
       },
       5, 3},
      {"the view moved back", [](TerminalRig& r) { r.terminal.terminal_scroll_view(0, -2); }, 4, 2},
      {"the view back at the bottom",
       [](TerminalRig& r) {
         r.terminal.terminal_scroll_view(0, -2);
         r.terminal.terminal_scroll_view(-1, 0);
       },
       8, 4},
      {"the alternate screen and a scroll in it",
       [](TerminalRig& r) {
         r.push("\e[?1049h\e[2Jalt\e[6;1H");
         r.terminal.terminal_refresh();
         r.push("\nnext");
       },
       5, -1},
      {"a double-width row scrolling", [](TerminalRig& r) { r.push("\e#6wide\r\nafter"); }, 5, 2},
      {"a selection moving with its text",
       [](TerminalRig& r) {
         r.terminal.terminal_pointer_event(PointerButton::SELECT, PointerAction::CLICK, 1, 2);
         r.terminal.terminal_pointer_event(PointerButton::SELECT, PointerAction::DRAG, 4, 3);
         r.terminal.terminal_refresh();
         r.push("\r\nnew");
       },
       5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalRig rig(10, 6, 20);
    rig.platform.copies_rows = true;
    for (int i = 1; i <= 8; ++i) rig.push((i > 1 ? "\r\nrow " : "row ") + std::to_string(i));
    rig.terminal.terminal_invalidate_all();
    rig.terminal.terminal_refresh();
    rig.platform.copies.clear();
    rig.platform.drawn.clear();
    c.change(rig);
    rig.terminal.terminal_refresh();
    int copied = 0;
    for (const auto& copy : rig.platform.copies) copied += copy.count;
    std::set<int> drawn_rows;
    for (const Drawn& run : rig.platform.drawn) drawn_rows.insert(run.row);
    if (c.copied_rows >= 0) EXPECT_EQ(copied, c.copied_rows);
    if (c.most_drawn_rows >= 0) EXPECT_LE(static_cast<int>(drawn_rows.size()), c.most_drawn_rows);
    const std::vector<std::string> picture = picture_rows(rig.platform);
    rig.terminal.terminal_invalidate_all();
    rig.terminal.terminal_refresh();
    EXPECT_EQ(picture, picture_rows(rig.platform));
  }
}

}  // namespace
}  // namespace zelbar::testing
