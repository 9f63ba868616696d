// Small value types for places on the screen, and the named rules that
// operations on them take instead of bare ints and bools.
#pragma once

namespace zelbar {

// A cell of the live screen, 0-based.
struct CellPos {
  int x = 0, y = 0;
  friend constexpr bool operator==(CellPos, CellPos) = default;
};

// Rows top ... bottom of the live screen, both included.
struct RowSpan {
  int top = 0, bottom = 0;
  friend constexpr bool operator==(RowSpan, RowSpan) = default;
};

// A pixel rectangle of the window, right and bottom exclusive.
struct PixelArea {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The window's cell size in pixels.
struct CellSize {
  int width = 0, height = 0;
};

// How the scrolling margins bound a cursor placement.
enum class CursorBounds {
  SCREEN,          // only the screen's edges
  MARGINS_IF_IN,   // the margins stop a cursor that starts inside them
  MARGINS,         // both margins always apply (origin mode)
};

// What an erase covers, measured from the cursor, whose cell is always included.
enum class EraseExtent { TO_END, FROM_START, ALL, CURSOR_CELL };
enum class EraseScope { LINE, SCREEN };

// Whether rows scrolled off the top of the screen go into the scrollback.
enum class ScrollSave { DISCARD, KEEP };

}  // namespace zelbar
