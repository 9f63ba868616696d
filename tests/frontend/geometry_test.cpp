/*
 * Checks the arithmetic behind a window made of character cells, from dragging and resizing to
 * mouse clicks, beeps and timers, and then the reading of the startup command line. Sizes,
 * positions and times are passed in as plain numbers, so no test needs a real window or has to
 * wait. The click counter and the beep limiter remember earlier calls, so the order of calls in
 * their tests is part of what is tested.
 */
#include <gtest/gtest.h>

#include "frontend/command_line.h"
#include "frontend/window_geometry.h"

namespace zelbar {
namespace {

// Cells 10 pixels wide and 20 high; the two zeros are the width and height of the frame around
// them, so window and client area are the same size here.
CellMetrics ten_by_twenty() { return {10, 20, 0, 0}; }

TEST(SnapToCells, SurplusComesOffTheDraggedEdge) {
  struct Case {
    const char* name;
    PixelRect proposed;
    SizingEdge edge;
    PixelRect snapped;
    int columns, rows;
  } cases[] = {
      {"left edge, 803 wide", {100, 100, 903, 580}, SizingEdge::Left, {103, 100, 903, 580}, 80, 24},
      {"left edge, 806 wide", {100, 100, 906, 580}, SizingEdge::Left, {96, 100, 906, 580}, 81, 24},
      {"right edge, 803 wide", {100, 100, 903, 580}, SizingEdge::Right, {100, 100, 900, 580}, 80, 24},
      {"bottom edge, 487 high", {0, 0, 800, 487}, SizingEdge::Bottom, {0, 0, 800, 480}, 80, 24},
      {"top edge, 492 high", {0, 0, 800, 492}, SizingEdge::Top, {0, -8, 800, 492}, 80, 25},
      {"top-left corner", {0, 0, 803, 487}, SizingEdge::TopLeft, {3, 7, 803, 487}, 80, 24},
      {"top-right corner", {0, 0, 803, 487}, SizingEdge::TopRight, {0, 7, 800, 487}, 80, 24},
      {"bottom-left corner", {0, 0, 803, 487}, SizingEdge::BottomLeft, {3, 0, 803, 480}, 80, 24},
      {"too small keeps one cell", {0, 0, 2, 3}, SizingEdge::BottomRight, {0, 0, 10, 20}, 1, 1},
  };
  for (const auto& c : cases) {
    // The size goes to the nearest whole cell and the edge opposite the dragged one stays put. At
    // the left edge 803 becomes 800 and the left side moves to 903 - 800 = 103, while 806 becomes
    // 810 and it moves out to 906 - 810 = 96.
    SnapResult result = snap_to_cells(c.proposed, c.edge, ten_by_twenty());
    EXPECT_EQ(result.rect, c.snapped) << c.name;
    EXPECT_EQ(result.columns, c.columns) << c.name;
    EXPECT_EQ(result.rows, c.rows) << c.name;
    EXPECT_TRUE(result.changed) << c.name;
  }
  EXPECT_FALSE(snap_to_cells({0, 0, 800, 480}, SizingEdge::Right, ten_by_twenty()).changed);
}

TEST(SnapToCells, FrameIsNotPartOfTheClientArea) {
  // The frame comes off first: 825 - 25 = 800 is 80 columns and 508 - 28 = 480 is 24 rows, so
  // nothing has to move.
  SnapResult result = snap_to_cells({0, 0, 825, 508}, SizingEdge::Right, {10, 20, 25, 28});
  EXPECT_EQ(result.columns, 80);
  EXPECT_EQ(result.rows, 24);
  EXPECT_FALSE(result.changed);
}

TEST(SizeTip, TextAndPosition) {
  EXPECT_EQ(size_tip_text(80, 24), "80x24");
  EXPECT_EQ(size_tip_text(132, 1), "132x1");
  EXPECT_EQ(size_tip_position(200, 300, 14).x, 200);
  EXPECT_EQ(size_tip_position(200, 300, 14).y, 286);
  // Here x is 3 and y would be 10 - 14 = -4; both come out as 16.
  EXPECT_EQ(size_tip_position(3, 10, 14).x, 16);
  EXPECT_EQ(size_tip_position(3, 10, 14).y, 16);  // near the top of the screen
}

TEST(WindowSize, ClientAreaInWholeCells) {
  // Unlike snapping, this rounds down: 499 / 20 gives 24 although 19 pixels are left over. Even an
  // empty area counts as one cell.
  EXPECT_EQ(grid_of_client(809, 499, ten_by_twenty()), (GridSize{80, 24}));
  EXPECT_EQ(grid_of_client(3, 0, ten_by_twenty()), (GridSize{1, 1}));
  EXPECT_EQ(window_size_for(80, 24, {10, 20, 25, 28}).width, 825);
  EXPECT_EQ(window_size_for(80, 24, {10, 20, 25, 28}).height, 508);
}

TEST(SizeRequest, SwitchingBetween80And132ColumnsChangesTheCell) {
  CellMetrics metrics{10, 20, 25, 28};
  DesktopArea desktop{1024, 768};
  SizeRequestPlan wide = plan_size_request(132, 24, true, false, 80, metrics, desktop);
  EXPECT_TRUE(wide.remake_fonts);
  // Adding half the divisor rounds to the nearest pixel: 866 / 132 = 6, the cell width the way
  // back starts from below.
  EXPECT_EQ(wide.font_width, (10 * 80 + 66) / 132);  // the window keeps its width
  EXPECT_EQ(wide.columns, 132);
  SizeRequestPlan narrow = plan_size_request(80, 24, true, false, 132, {6, 20, 25, 28}, desktop);
  EXPECT_TRUE(narrow.remake_fonts);
  EXPECT_EQ(narrow.font_width, 0);  // the font's own width
  EXPECT_TRUE(plan_size_request(132, 24, true, true, 80, metrics, desktop).ignored);
}

TEST(SizeRequest, OtherRequestsAreLimitedToTheDesktop) {
  CellMetrics metrics{10, 20, 25, 28};
  DesktopArea desktop{1024, 768};
  SizeRequestPlan plan = plan_size_request(200, 100, false, false, 80, metrics, desktop);
  EXPECT_FALSE(plan.remake_fonts);
  // The frame is taken off before dividing, which leaves 99 columns and 37 rows.
  EXPECT_EQ(plan.columns, (1024 - 25) / 10);
  EXPECT_EQ(plan.rows, (768 - 28) / 20);
  plan = plan_size_request(5, 0, false, false, 80, metrics, desktop);
  // Small requests are raised to at least 15 columns and one row.
  EXPECT_EQ(plan.columns, 15);
  EXPECT_EQ(plan.rows, 1);
  // The same 132 columns that were granted above with a font change are cut to the 99 that fit.
  plan = plan_size_request(132, 24, false, false, 80, metrics, desktop);
  EXPECT_FALSE(plan.remake_fonts);  // no font change asked for
  EXPECT_EQ(plan.columns, 99);
}

TEST(Mouse, NegativePositionsRoundDown) {
  EXPECT_EQ(cell_of_pixel(15, 45, 10, 20), (CellPosition{1, 2}));
  // Plain integer division would round -1 / 10 to 0 and put a point left of the window into the
  // first column.
  EXPECT_EQ(cell_of_pixel(-1, -1, 10, 20), (CellPosition{-1, -1}));
  EXPECT_EQ(cell_of_pixel(-10, -21, 10, 20), (CellPosition{-1, -2}));
  EXPECT_EQ(cell_of_pixel(0, 0, 10, 20), (CellPosition{0, 0}));
}

TEST(Mouse, ClickCountCyclesWithinTheDoubleClickTime) {
  ClickCounter counter(500);
  EXPECT_EQ(counter.press(1, 1000), 1);
  EXPECT_EQ(counter.press(1, 1200), 2);
  EXPECT_EQ(counter.press(1, 1400), 3);
  // Still in time, but after a triple click the count starts over at 1.
  EXPECT_EQ(counter.press(1, 1600), 1);
  EXPECT_EQ(counter.press(1, 1700), 2);
  EXPECT_EQ(counter.press(3, 1750), 1);  // another button starts again
  // 2300 - 1750 = 550 is more than the 500 given to the counter.
  EXPECT_EQ(counter.press(3, 2300), 1);  // too slow
}

TEST(Beep, AtMostOnePer50Milliseconds) {
  BeepLimiter limiter;
  EXPECT_TRUE(limiter.allow(1000));
  EXPECT_FALSE(limiter.allow(1049));
  EXPECT_TRUE(limiter.allow(1050));
  // The difference to 1050 is negative; taken as "less than 50" it would silence the beeps until
  // the clock caught up.
  EXPECT_TRUE(limiter.allow(900));  // the clock went back
}

TEST(Cadence, TimerAndKeepAlive) {
  EXPECT_EQ(tick_interval_ms(false, true), 20);
  EXPECT_EQ(tick_interval_ms(false, false), 20);
  EXPECT_EQ(tick_interval_ms(true, true), 100);
  // The second argument matters only when the first is true.
  EXPECT_EQ(tick_interval_ms(true, false), 59500);
  // An interval of 0 turns the keep-alive off, however much time has passed.
  EXPECT_FALSE(keep_alive_due(0, 100000, 0));
  EXPECT_FALSE(keep_alive_due(5, 1290, 1000));
  // With 5, a difference of 290 is not yet due and 291 is.
  EXPECT_TRUE(keep_alive_due(5, 1291, 1000));
}

TEST(CommandLine, StartupForms) {
  struct Case {
    const char* line;
    StartupKind kind;
    const char* session;
    int descriptor;
  } cases[] = {
      {"", StartupKind::Empty, "", -1},
      {"   ", StartupKind::Empty, "", -1},
      {"@work", StartupKind::SessionName, "work", -1},
      {"  work  ", StartupKind::SessionName, "work", -1},
      {"my session", StartupKind::SessionName, "my session", -1},
      {"&1f", StartupKind::SettingsImage, "", 0x1f},
      {"&A", StartupKind::SettingsImage, "", 10},
      {"&", StartupKind::SettingsImage, "", -1},
      {"&12xz", StartupKind::SettingsImage, "", -1},
      {"@", StartupKind::SessionName, "", -1},
  };
  for (const Case& c : cases) {
    // After "&" comes a hexadecimal number in either case, and it must fill the rest: "&12xz"
    // gives -1, not 0x12. Session names lose a leading "@" and outer blanks but keep inner ones.
    StartupLine line = parse_startup_line(c.line);
    EXPECT_EQ(line.kind, c.kind) << c.line;
    EXPECT_EQ(line.session, c.session) << c.line;
    EXPECT_EQ(line.descriptor, c.descriptor) << c.line;
  }
  EXPECT_EQ(duplicate_session_line(31), "&1f");
  // Writing and parsing must agree, because the line made for a duplicate session is read back by
  // this parser.
  EXPECT_EQ(parse_startup_line(duplicate_session_line(1234)).descriptor, 1234);
}

TEST(CommandLine, OptionsAndWords) {
  std::string error;
  auto options = parse_frontend_options({"--host", "127.0.0.1", "--port", "4000", "my", "world"}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(*options->host, "127.0.0.1");
  EXPECT_EQ(options->port, 4000);
  // The words left after the options are joined with a blank into one session name.
  EXPECT_EQ(options->startup.session, "my world");
  // A port has 16 bits, so 65535 is the highest.
  EXPECT_FALSE(parse_frontend_options({"--port", "70000"}, error));
  EXPECT_FALSE(parse_frontend_options({"--host"}, error));
  EXPECT_FALSE(parse_frontend_options({"--frobnicate"}, error));
  EXPECT_EQ(error, "unknown option --frobnicate");
  options = parse_frontend_options({}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->startup.kind, StartupKind::Empty);
  EXPECT_FALSE(options->host);
}

}  // namespace
}  // namespace zelbar
