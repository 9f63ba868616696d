#include "frontend/live_pane.h"

#include <algorithm>

namespace zelbar {

void LivePane::refresh(const Terminal& terminal, const SplitLayout& layout, TerminalPainter& painter,
                       Cell cursor) {
  if (!layout.open) return;
  const int cols = terminal.cols(), stride = cols + 1;
  QSize size(cols * painter.cell_width(), layout.live_rows * painter.cell_height());
  const std::size_t cells = static_cast<std::size_t>(layout.live_rows) * stride;
  if (image_.size() != size || shown_.size() != cells) {
    image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(painter.colour(18));
    shown_.assign(cells, ATTR_INVALID);
  }
  wanted_.resize(cells);
  DrawContext context;
  context.painter.begin(&image_);
  for (int r = 0; r < layout.live_rows; ++r) {
    Cell* wanted = &wanted_[static_cast<std::size_t>(r) * stride];
    wanted_row(terminal, layout.live_first + r, cursor, wanted);
    paint_row(context, painter, r, wanted, cols);
  }
  context.painter.end();
}

void LivePane::wanted_row(const Terminal& terminal, int screen_row, Cell cursor, Cell* out) const {
  const int cols = terminal.cols();
  const Cell* cells = terminal.row_cells(terminal.screen_top() + screen_row);
  const Cell line_size = cells[cols] & ATTR_LINE_SIZE;
  for (int x = 0; x <= cols; ++x) {
    Cell cell = cells[x] & ~ATTR_BLINK;
    if (terminal.reverse_video()) cell ^= ATTR_REVERSE;
    if (screen_row == terminal.cursor_y() && x == terminal.cursor_x()) cell |= cursor;
    out[x] = cell | line_size;
  }
}

// Runs of changed cells with the same attributes, as the terminal draws them.
void LivePane::paint_row(DrawContext& context, TerminalPainter& painter, int r, const Cell* wanted, int cols) {
  Cell* shown = &shown_[static_cast<std::size_t>(r) * (cols + 1)];
  const int line_size = cell_line_size(wanted[cols]);
  unsigned char text[kMaxDrawRun];
  int run_start = 0, run_length = 0;
  Cell run_attr = 0;
  auto draw = [&] {
    if (run_length > 0) painter.draw_text(&context, run_start, r, text, run_length, run_attr, line_size);
    run_length = 0;
  };
  for (int x = 0; x < cols; ++x) {
    const Cell cell = wanted[x];
    if (cell == shown[x] && shown[cols] == wanted[cols]) {
      draw();
      continue;
    }
    const Cell attr = cell & ~CELL_CHAR;
    if (run_length > 0 && (attr != run_attr || run_length == kMaxDrawRun)) draw();
    if (run_length == 0) {
      run_start = x;
      run_attr = attr;
    }
    text[run_length++] = cell_char(cell);
  }
  draw();
  std::copy(wanted, wanted + cols + 1, shown);
}

}  // namespace zelbar
