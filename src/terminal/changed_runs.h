// The runs of a row that must be drawn again: the maximal stretches of
// changed cells that share their attribute bits, each at most kMaxDrawRun
// long. The terminal's refresh and the window's live pane both draw by them.
#pragma once

#include "terminal/cell.h"
#include "terminal/cell_extras.h"

namespace zelbar {

// Rows are drawn in pieces of at most this many cells.
inline constexpr int kMaxDrawRun = 1024;

// A wide character and its tail are redrawn together when either changed.
inline bool cell_changed(const Cell* wanted, const Cell* shown, int x) {
  if (wanted[x] != shown[x]) return true;
  if ((wanted[x + 1] & ATTR_WIDE_TAIL) && wanted[x + 1] != shown[x + 1]) return true;
  return x > 0 && (wanted[x] & ATTR_WIDE_TAIL) && wanted[x - 1] != shown[x - 1];
}

// Calls draw(column, text, count, attributes) for each run of the row's
// cols cells, with the attributes in their drawn form (extras gives their
// colours and marks); a wide character's tail is drawn by its head, in the
// same run (its text is 0).
template <typename Draw>
void for_each_changed_run(const CellExtras& extras, const Cell* wanted, const Cell* shown, int cols, Draw draw) {
  char32_t text[kMaxDrawRun];
  int run_start = 0, run_length = 0;
  Cell run_attr = 0;
  auto flush = [&] {
    if (run_length > 0) draw(run_start, text, run_length, extras.drawn(run_attr));
    run_length = 0;
  };
  for (int x = 0; x < cols; ++x) {
    const Cell cell = wanted[x];
    if (!cell_changed(wanted, shown, x)) {
      flush();
      continue;
    }
    const bool tail = (cell & ATTR_WIDE_TAIL) != 0;
    const Cell attr = cell & ~(CELL_CHAR | ATTR_WIDE_TAIL);
    if (run_length > 0 && (attr != run_attr || run_length == kMaxDrawRun)) flush();
    if (run_length == 0) {
      run_start = x;
      run_attr = attr;
    }
    text[run_length++] = tail ? 0 : extras.drawn_character_of(cell);
  }
  flush();
}

}  // namespace zelbar
