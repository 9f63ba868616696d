// The table of cell extras under pressure: colours set far more often than
// the table has entries keep showing right on the cells that still hold
// them, and a table whose every entry is in use drops new colours only.
#include <gtest/gtest.h>

#include <string>

#include "terminal_rig.h"

namespace zelbar::testing {
namespace {

std::string true_colour(int n) {
  return "\x1b[38;2;" + std::to_string(n >> 16 & 0xFF) + ";" + std::to_string(n >> 8 & 0xFF) + ";" +
         std::to_string(n & 0xFF) + "m";
}

std::uint32_t foreground_of(const Terminal& terminal, int x, int y) {
  return cell_foreground_ext(terminal.cell_extras().drawn(terminal.screen_cell(x, y)));
}

TEST(CellExtras, CollectionKeepsTheColoursOfLiveCells) {
  // No scrollback: the rows scrolled away free their entries.
  TerminalRig rig(80, 4, 0);
  const std::uint64_t before = rig.terminal.cell_extras().generation();
  for (int n = 1; n <= 3 * static_cast<int>(CellExtras::kEntries); ++n) rig.push(true_colour(0x100000 + n) + "x\r\n");
  EXPECT_NE(rig.terminal.cell_extras().generation(), before) << "the table never filled";
  // A colour set after the collections, beside the newest of the others.
  rig.push("\x1b[H" + true_colour(0x0A0B0C) + "y");
  EXPECT_EQ(foreground_of(rig.terminal, 0, 0), COLOUR_RGB | 0x0A0B0C);
  EXPECT_EQ(foreground_of(rig.terminal, 0, 2), COLOUR_RGB | (0x100000 + 3 * CellExtras::kEntries));
  EXPECT_TRUE(rig.terminal.invariants_hold());
}

TEST(CellExtras, MarksAndBackgroundsSurviveACollection) {
  TerminalRig rig(80, 4, 0);
  rig.config.CharacterSet = "UTF-8";
  rig.push("\x1b[48;5;200me\xCC\x81\x1b[0m\r\n");
  for (int n = 1; n <= 2 * static_cast<int>(CellExtras::kEntries); ++n) rig.push("\x1b[2;1H" + true_colour(n) + "x");
  const Cell cell = rig.terminal.screen_cell(0, 0);
  EXPECT_EQ(cell_code(cell), U'e');
  EXPECT_EQ(rig.terminal.cell_extras().mark(cell), U'\u0301');
  EXPECT_EQ(cell_background_ext(rig.terminal.cell_extras().drawn(cell)), COLOUR_INDEXED | 200);
}

TEST(CellExtras, AFullTableDropsOnlyNewColours) {
  // Enough scrollback to keep every entry in use.
  TerminalRig rig(80, 4, 20000);
  const int kept = static_cast<int>(CellExtras::kEntries) - 1;  // index 0 names no extra
  for (int n = 1; n <= kept; ++n) rig.push(true_colour(n) + "x\r\n");
  rig.push(true_colour(0xABCDEF) + "z");
  const int bottom = rig.terminal.cursor_y();
  EXPECT_EQ(foreground_of(rig.terminal, 0, bottom), 0u) << "no entry was free";
  EXPECT_EQ(cell_foreground(rig.terminal.screen_cell(0, bottom)), DEFAULT_FG);
  EXPECT_EQ(foreground_of(rig.terminal, 0, bottom - 1), COLOUR_RGB | kept);
}

}  // namespace
}  // namespace zelbar::testing
