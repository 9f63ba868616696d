// Painting a screen of known cells into the backing image.
#include <QColor>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "window_fixture.h"

namespace zelbar::testing {
namespace {

const QColor kBlack(0, 0, 0), kGrey(187, 187, 187), kRed(187, 0, 0), kBrightRed(255, 85, 85),
    kDarkGrey(85, 85, 85), kGreen(0, 255, 0), kPureRed(255, 0, 0);

class Painting : public WindowFixture {
 protected:
  // The first and last pixel columns in [from_x, to_x) of the first text
  // row where `ink` holds for some pixel; -1 when it holds nowhere.
  std::pair<int, int> ink_span(int from_x, int to_x, const std::function<bool(QColor)>& ink) {
    int first = -1, last = -1;
    for (int x = from_x; x < to_x; ++x) {
      for (int y = 0; y < window().painter().cell_height(); ++y) {
        if (!ink(pixel(x, y))) continue;
        if (first < 0) first = x;
        last = x;
      }
    }
    return {first, last};
  }
  // The cell's top or bottom pixel row, where glyphs leave no ink, is all
  // of this colour: the cell's background.
  bool background_is(int column, int row, QColor colour) {
    TerminalPainter& painter = window().painter();
    auto row_is = [&](int y) {
      for (int x = 0; x < painter.cell_width(); ++x)
        if (pixel(column * painter.cell_width() + x, y) != colour) return false;
      return true;
    };
    return row_is(row * painter.cell_height()) || row_is((row + 1) * painter.cell_height() - 1);
  }
  // The player's keys through the local line discipline, one keystroke
  // each as the window's key events give them, then the painting.
  void type_keys(std::string_view keys) {
    UserInput& input = window().session().client().input();
    input.select_local_discipline();
    for (char key : keys) input.discipline_input(std::string_view(&key, 1));
    window().session().flush_and_refresh();
  }
};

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

// East Asian wide characters, drawn with the CJK face `make deps` installs
// (WenQuanYi Micro Hei, taken by fallback: the main face has no such
// glyphs): each one's ink reaches into both of its cells, stays inside them
// and sits in their middle, and the next character starts after them. Each
// character has its own colour, so its ink can be told apart.
TEST_F(Painting, WideCjkGlyphsCoverTheirTwoCells) {
  config.CharacterSet = "UTF-8";
  window_.reset();
  write("\x1b[31m\xE6\xBC\xA2\x1b[32m\xE5\xAD\x97\x1b[33mH\x1b[0m\r\n");  // red 漢, green 字, yellow H
  const int width = window().painter().cell_width();
  struct Ink {
    const char* name;
    bool (*is)(QColor);
    int first_cell, cells;
  };
  const Ink inks[] = {
      {"han", [](QColor c) { return c.red() > 40 && c.green() < 20; }, 0, 2},
      {"zi", [](QColor c) { return c.green() > 40 && c.red() < 20; }, 2, 2},
      {"H", [](QColor c) { return c.red() > 40 && c.green() > 40; }, 4, 1},
  };
  for (const Ink& ink : inks) {
    auto [first, last] = ink_span(0, 8 * width, ink.is);
    ASSERT_GE(first, 0) << ink.name << " drew no ink";
    EXPECT_GE(first, ink.first_cell * width) << ink.name;
    EXPECT_LT(last, (ink.first_cell + ink.cells) * width) << ink.name;
    if (ink.cells == 2) {
      EXPECT_LT(first, (ink.first_cell + 1) * width) << ink.name << " leaves its first cell empty";
      EXPECT_GE(last, (ink.first_cell + 1) * width) << ink.name << " leaves its second cell empty";
      // Centred: the blank on either side differs by a pixel or two at most.
      const int left = first - ink.first_cell * width, right = (ink.first_cell + 2) * width - 1 - last;
      EXPECT_LE(std::abs(left - right), 2) << ink.name << " " << left << " | " << right;
    }
  }
}

// The cursor, or a selection's end, on half of a wide character takes both
// halves, and the whole glyph shows on them.
TEST_F(Painting, ACursorOrSelectionOnHalfAWideCharacterTakesItWhole) {
  config.CharacterSet = "UTF-8";
  window_.reset();
  write("\xE6\xBC\xA2\xE5\xAD\x97H\x1b[1;2H");  // 漢字H, the cursor on 漢's right half
  Terminal& terminal = window().session().terminal();
  terminal.set_has_focus(true);
  terminal.terminal_blink_tick(true);
  window().session().flush_and_refresh();
  const int width = window().painter().cell_width();
  EXPECT_TRUE(background_is(0, 0, kGreen));
  EXPECT_TRUE(background_is(1, 0, kGreen));
  EXPECT_GE(ink_span(0, 2 * width, [](QColor c) { return c != kGreen; }).second, width);
  // Selected from the H back onto 字's right half.
  terminal.terminal_pointer_event(PointerButton::SELECT, PointerAction::CLICK, 4, 0);
  terminal.terminal_pointer_event(PointerButton::SELECT, PointerAction::DRAG, 3, 0);
  EXPECT_TRUE(background_is(2, 0, kGrey));
  EXPECT_TRUE(background_is(3, 0, kGrey));
  auto [first, last] = ink_span(2 * width, 4 * width, [](QColor c) { return c != kGrey; });
  EXPECT_LT(first, 3 * width);
  EXPECT_GE(last, 3 * width);
  // Unfocused, the box goes round both halves.
  terminal.set_has_focus(false);
  window().session().flush_and_refresh();
  const int height = window().painter().cell_height();
  EXPECT_EQ(pixel(0, height - 1), kGreen);
  EXPECT_EQ(pixel(2 * width - 1, height / 2), kGreen);  // the right side, past the glyph
  EXPECT_EQ(pixel(2 * width - 1, height - 1), kGreen);
}

// The typed line stands apart in the echo colour; the server's green goes
// on after it, on the typed line and the next. Without an echo colour the
// typed text takes the server's colour.
TEST_F(Painting, TypedTextIsInTheEchoColourAndServerTextKeepsItsOwn) {
  const QColor kGreenText(0, 187, 0), kEcho(240, 230, 140);
  struct Case {
    const char* name;
    std::optional<Rgb> echo;
    QColor typed;
  };
  for (const Case& c : {Case{"echo colour", kDefaultEchoColour, kEcho}, Case{"none", std::nullopt, kGreenText}}) {
    config.EchoColour = c.echo;
    window_.reset();
    write("\x1b[32mHP: ");
    type_keys("ab");
    write("cd");
    type_keys("\r");
    write("ef\r\n");
    for (int column : {0, 1}) EXPECT_TRUE(cell_has(column, 0, kGreenText)) << c.name << column;
    for (int column : {4, 5}) {
      EXPECT_TRUE(cell_has(column, 0, c.typed)) << c.name << column;
      EXPECT_EQ(cell_has(column, 0, kGreenText), c.typed == kGreenText) << c.name << column;
    }
    for (int column : {6, 7}) EXPECT_TRUE(cell_has(column, 0, kGreenText)) << c.name << column;
    for (int column : {0, 1}) EXPECT_TRUE(cell_has(column, 1, kGreenText)) << c.name << column;
  }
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
