// The terminal's side of the cell extras table: setting a cell's extras
// and collecting the entries no cell names any more.
#include "terminal/terminal.h"

namespace zelbar {

void Terminal::set_extra(Cell& cell, const CellExtra& extra) {
  if (extras_.try_set(cell, extra)) return;
  collect_cell_extras();
  if (!extras_.try_set(cell, extra)) cell &= ~CELL_EXTRAS;
}

// Every place a cell is kept: the row store (both screens and the
// scrollback), the attributes in use and saved, and the blank. The drawn
// cells are painted afresh, since an index they show may now mean other
// extras.
void Terminal::collect_cell_extras() {
  extras_.begin_collection();
  screen_.visit_cells([&](const Cell* cells, std::size_t count) { extras_.keep(cells, count); });
  extras_.keep(current_attr_);
  extras_.keep(blank_cell_);
  extras_.keep(saved_cursor_.attr);
  extras_.end_collection();
  terminal_invalidate_all();
}

Cell Terminal::without_mark(Cell cell) {
  CellExtra extra = extras_.of(cell);
  if (extra.mark == 0) return cell;
  extra.mark = 0;
  set_extra(cell, extra);
  return cell;
}

}  // namespace zelbar
