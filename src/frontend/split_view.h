// The window's scrolling arithmetic: how a scrolled-back window splits into
// the reading rows above and the live screen below, how far a page key
// moves, and how wheel turns become lines. Qt-free, so it is tested alone.
#pragma once

namespace zelbar {

// The live screen keeps about a third of the rows, at least this many.
inline constexpr int kMinLiveRows = 5;

struct SplitLayout {
  bool open = false;
  int reading_rows = 0;  // rows of the scrolled view, from the top
  int live_rows = 0;     // rows of the live screen, below them
  int live_first = 0;    // the first live screen row shown
  bool operator==(const SplitLayout&) const = default;
};

// Closed when the view shows the live screen or the window is too small to
// leave a reading part beside the live one. The live part holds the cursor
// and sits as low on the screen as it can.
SplitLayout split_layout(int rows, bool scrolled_back, int cursor_y);

// The two parts of a split window a pointer can select in. A press picks
// the part under it; the drag and the release that follow stay in that part.
enum class SplitPart { READING, LIVE };
SplitPart split_part_at(const SplitLayout& layout, int window_row);

// A pointer's cell (window rows) as the terminal takes it for a part: the
// reading part counts rows of the view, the live part rows of the live
// screen. A drag that leaves the part goes on along its edge.
struct PartCell {
  int column = 0, row = 0;
  bool operator==(const PartCell&) const = default;
};
PartCell part_cell(const SplitLayout& layout, SplitPart part, int column, int window_row);

// Page Up/Down move by the reading part less one row, so one row of context
// stays in sight.
int page_step(int rows);

// Turns of the wheel in eighths of a degree; 120 is one notch. Smooth
// devices deliver parts of a notch, which add up.
class WheelAccumulator {
 public:
  // Whole notches now due (negative: towards the user, i.e. down).
  int add(int angle_delta);

 private:
  int rest_ = 0;
};

// The view rows a number of notches scrolls: `lines_per_notch` each, or a
// page each with `pages`. Up is negative, as the view counts rows.
int wheel_scroll_rows(int notches, bool pages, int lines_per_notch, int rows);

}  // namespace zelbar
