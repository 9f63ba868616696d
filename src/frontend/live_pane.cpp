#include "frontend/live_pane.h"

#include <algorithm>

#include "terminal/changed_runs.h"

namespace zelbar {

void LivePane::refresh(Terminal& terminal, const SplitLayout& layout, TerminalPainter& painter) {
  if (!layout.open) return;
  const int cols = terminal.cols(), stride = cols + 1;
  QSize size(cols * painter.cell_width(), layout.live_rows * painter.cell_height());
  const std::size_t cells = static_cast<std::size_t>(layout.live_rows) * stride;
  // A collection of the terminal's cell extras may give an index another
  // meaning: everything is drawn afresh then.
  if (image_.size() != size || shown_.size() != cells || extras_generation_ != terminal.cell_extras().generation()) {
    image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(painter.colour(18));
    shown_.assign(cells, ATTR_INVALID);
    extras_generation_ = terminal.cell_extras().generation();
  }
  wanted_.resize(cells);
  DrawContext context;
  context.painter.begin(&image_);
  for (int r = 0; r < layout.live_rows; ++r) {
    Cell* wanted = &wanted_[static_cast<std::size_t>(r) * stride];
    terminal.shown_row(terminal.screen_top() + layout.live_first + r, wanted);
    paint_row(context, painter, terminal.cell_extras(), r, wanted, cols);
  }
  context.painter.end();
}

// Runs of changed cells with the same attributes, as the terminal draws them.
void LivePane::paint_row(DrawContext& context, TerminalPainter& painter, const CellExtras& extras, int r,
                         const Cell* wanted, int cols) {
  Cell* shown = &shown_[static_cast<std::size_t>(r) * (cols + 1)];
  const int line_size = cell_line_size(wanted[cols]);
  // A changed line size redraws the whole row.
  if ((shown[cols] ^ wanted[cols]) & ATTR_LINE_SIZE) std::fill(shown, shown + cols, ATTR_INVALID);
  for_each_changed_run(extras, wanted, shown, cols, [&](int column, const char32_t* text, int count, CellBits attr) {
    painter.draw_text(&context, column, r, text, count, attr, line_size);
  });
  std::copy(wanted, wanted + cols + 1, shown);
}

}  // namespace zelbar
