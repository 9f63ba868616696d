// Painting a screen of known cells into the backing image.
#include <QColor>

#include "window_fixture.h"

namespace zelbar::testing {
namespace {

const QColor kBlack(0, 0, 0), kGrey(187, 187, 187), kRed(187, 0, 0), kBrightRed(255, 85, 85),
    kDarkGrey(85, 85, 85), kGreen(0, 255, 0), kPureRed(255, 0, 0);

class Painting : public WindowFixture {};

TEST_F(Painting, ColoursOfNormalBoldReverseAndBlinkCells) {
  write("\x1b[31mH\x1b[1mH\x1b[0;7mH\x1b[0;5mH\x1b[0mH\r\n");
  EXPECT_EQ(cell_background(0, 0), kBlack);
  EXPECT_TRUE(cell_has(0, 0, kRed));
  EXPECT_FALSE(cell_has(0, 0, kBrightRed));
  EXPECT_TRUE(cell_has(1, 0, kBrightRed));   // bold red is "ANSI Red Bold"
  EXPECT_EQ(cell_background(2, 0), kGrey);   // reverse: the default foreground behind
  EXPECT_TRUE(cell_has(2, 0, kBlack));
  EXPECT_EQ(cell_background(3, 0), kDarkGrey);  // blink: "Default Bold Background"
  EXPECT_TRUE(cell_has(4, 0, kGrey));
}

TEST_F(Painting, BrightIndexedAndTrueColours) {
  write("\x1b[91mH\x1b[0;38;5;196mH\x1b[0;48;5;21m \x1b[0;38;2;10;200;30mH\x1b[0;48:2::250:1:2m "
        "\x1b[0;1;91mH\x1b[0;7;38;5;196m \x1b[0m\r\n");
  EXPECT_TRUE(cell_has(0, 0, kBrightRed));             // SGR 91 is the configured bright red
  EXPECT_TRUE(cell_has(1, 0, kPureRed));               // xterm index 196
  EXPECT_EQ(cell_background(2, 0), QColor(0, 0, 255));  // xterm index 21
  EXPECT_TRUE(cell_has(3, 0, QColor(10, 200, 30)));
  EXPECT_EQ(cell_background(4, 0), QColor(250, 1, 2));
  EXPECT_TRUE(cell_has(5, 0, kBrightRed));  // bold does not brighten further
  EXPECT_EQ(cell_background(6, 0), kPureRed);  // reverse swaps extended colours too
}

TEST_F(Painting, FaintStrikeAndOverlineDrawTheirInkAndLines) {
  write("\x1b[31;2mH\x1b[0;9m  \x1b[0;53m  \x1b[0m\r\n");
  EXPECT_FALSE(cell_has(0, 0, kRed));
  EXPECT_TRUE(cell_has(0, 0, QColor(93, 0, 0)));  // halfway to the black background
  const int width = window().painter().cell_width();
  EXPECT_GE(widest_run(1, 0, kGrey), width - 1);   // strikethrough across the spaces
  EXPECT_GE(widest_run(3, 0, kGrey), width - 1);   // overline
  EXPECT_EQ(widest_run(5, 0, kGrey), 0);
}

TEST_F(Painting, Utf8TextIsDrawnAsItsCodePoints) {
  config.CharacterSet = "UTF-8";
  window_.reset();
  write("caf\xC3\xA9 \xE2\x9C\x93 \xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE6\xBC\xA2H\r\n");
  for (int column : {3, 5, 7, 8, 9, 10, 11, 12}) EXPECT_TRUE(cell_has(column, 0, kGrey)) << column;
  // The wide character takes both of its cells; the next character comes
  // after them.
  EXPECT_TRUE(cell_has(14, 0, kGrey) || cell_has(15, 0, kGrey));
  EXPECT_TRUE(cell_has(16, 0, kGrey));
  Terminal& terminal = window().session().terminal();
  EXPECT_EQ(cell_code(terminal.screen_cell(3, 0)), U'\u00E9');
  EXPECT_EQ(cell_code(terminal.screen_cell(7, 0)), U'\u043F');
  EXPECT_EQ(cell_code(terminal.screen_cell(16, 0)), U'H');
  EXPECT_TRUE(terminal.screen_cell(15, 0) & ATTR_WIDE_TAIL);
}

TEST_F(Painting, BoldWithoutBoldAsColourKeepsTheColourAndThickens) {
  config.BoldAsColour = 0;
  write("\x1b[31mH\x1b[1mH\r\n");
  EXPECT_NE(window().painter().font_state().bold_style, BoldStyle::BrightColour);
  EXPECT_TRUE(cell_has(1, 0, kRed));
  EXPECT_FALSE(cell_has(1, 0, kBrightRed));
  auto lit = [this](int column) {  // the ink of the cell
    int ink = 0;
    TerminalPainter& painter = window().painter();
    for (int y = 0; y < painter.cell_height(); ++y)
      for (int x = 0; x < painter.cell_width(); ++x) ink += pixel(column * painter.cell_width() + x, y).red();
    return ink;
  };
  EXPECT_GT(lit(1), lit(0));
}

TEST_F(Painting, UnderlineIsALineAcrossTheCell) {
  write("\x1b[4m  \x1b[0m  \r\n");
  int width = window().painter().cell_width();
  EXPECT_GE(widest_run(0, 0, kGrey), width - 1);
  EXPECT_EQ(widest_run(2, 0, kGrey), 0);
}

TEST_F(Painting, FocusedCursorShowsCursorTextOnCursorColour) {
  write("ab\x1b[7mc\x1b[0m\x1b[1;3H");
  Terminal& terminal = window().session().terminal();
  terminal.set_has_focus(true);
  terminal.terminal_blink_tick(true);
  window().session().flush_and_refresh();
  EXPECT_EQ(cell_background(2, 0), kGreen);  // the cursor on a reverse cell
  EXPECT_EQ(cell_background(0, 0), kBlack);
  write("\x1b[1;1H");
  EXPECT_EQ(cell_background(0, 0), kGreen);
  EXPECT_EQ(cell_background(2, 0), kGrey);  // reverse again without the cursor
}

TEST_F(Painting, UnfocusedCursorIsABox) {
  write("ab\x1b[1;2H");
  Terminal& terminal = window().session().terminal();
  terminal.set_has_focus(false);
  terminal.terminal_invalidate_all();
  window().session().flush_and_refresh();
  TerminalPainter& painter = window().painter();
  EXPECT_EQ(pixel(painter.cell_width(), 0), kGreen);  // the box's corner
  EXPECT_EQ(pixel(2 * painter.cell_width() - 1, painter.cell_height() - 1), kGreen);
}

TEST_F(Painting, PaletteSequenceChangesOneEntry) {
  write("\x1b[1;31mH\x1b[0;31mH\x1b]P9ff0000");
  window().session().terminal().terminal_invalidate_all();
  window().session().flush_and_refresh();
  EXPECT_TRUE(cell_has(0, 0, kPureRed));  // "ANSI Red Bold" changed
  EXPECT_TRUE(cell_has(1, 0, kRed));      // "ANSI Red" did not
}

TEST_F(Painting, LineDrawingInEachMode) {
  for (int mode : {0, 1, 2, 3}) {
    config.FontVTMode = mode;
    window_.reset();
    write("\x1b(0qqq\x1b(B\r\n");
    // A horizontal line crosses the whole cell in every mode but the ASCII one's "-".
    EXPECT_GT(widest_run(1, 0, kGrey), 0) << mode;
  }
}

TEST_F(Painting, DoubleWidthRowsAdvanceTwoCells) {
  write("\x1b#6\x1b[31mH\x1b[32mH\r\n");
  TerminalPainter& painter = window().painter();
  QColor green(0, 187, 0);
  // The second character starts two cells in.
  bool green_in_first_two = cell_has(0, 0, green) || cell_has(1, 0, green);
  EXPECT_FALSE(green_in_first_two);
  EXPECT_TRUE(cell_has(2, 0, green) || cell_has(3, 0, green));
  (void)painter;
}

// Text that scrolls is moved within the image, and only the new rows are
// drawn: the picture must be the one that painting every cell gives, also
// for coloured, underlined and double-width rows and for a view moved back.
TEST_F(Painting, ScrolledRowsShowWhatAFullRepaintShows) {
  auto lines = [&](int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i)
      text += "\x1b[3" + std::to_string(i % 8) + "mline " + std::to_string(i) + "\x1b[4m under\x1b[0m\r\n";
    return text;
  };
  const std::vector<std::string> steps = {lines(1, 30), lines(31, 31), "\x1b#6wide\r\n" + lines(32, 34)};
  Terminal& terminal = window().session().terminal();
  for (const std::string& step : steps) write(step);
  terminal.terminal_scroll_view(0, -5);
  for (int moves = 0; moves < 2; ++moves) {
    const QImage scrolled = window().painter().image().copy();
    terminal.terminal_invalidate_all();
    terminal.terminal_refresh();
    EXPECT_EQ(scrolled, window().painter().image()) << "after move " << moves;
    terminal.terminal_scroll_view(-1, 0);
  }
}

}  // namespace
}  // namespace zelbar::testing

namespace zelbar::testing {
namespace {

class DoubleHeight : public WindowFixture {
 protected:
  // Foreground pixels in the lowest pixel row of a double-width cell.
  int lit_pixels_in_bottom_row(int column, int row) {
    TerminalPainter& painter = window().painter();
    int lit = 0;
    int y = (row + 1) * painter.cell_height() - 1;
    for (int x = column * painter.cell_width(); x < (column + 2) * painter.cell_width(); ++x)
      if (pixel(x, y) != kBlack) ++lit;
    return lit;
  }
};

TEST_F(DoubleHeight, TheTopHalfRowShowsTheUpperHalfOfTallGlyphs) {
  // A normal "H" leaves the descender space empty; the top half of a
  // double-height "H" runs down to the cell's last pixel row.
  write("H\r\n\x1b#3H\r\n\x1b#4H\r\n");
  EXPECT_EQ(lit_pixels_in_bottom_row(0, 0), 0);
  EXPECT_GT(lit_pixels_in_bottom_row(0, 1), 0);
  EXPECT_TRUE(cell_has(0, 2, kGrey) || cell_has(1, 2, kGrey));
}

}  // namespace
}  // namespace zelbar::testing
