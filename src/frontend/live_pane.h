// The live screen's rows below a scrolled-back view: drawn from the
// terminal's cells into an image of their own with the window's fonts and
// colours, only the runs that changed. The terminal keeps painting the
// scrolled view; this pane adds the cursor and the input line beside it.
// The cells are the ones the terminal shows, so the cursor blinks and a
// selection is marked here as in the view.
#pragma once

#include <QImage>
#include <vector>

#include "frontend/split_view.h"
#include "frontend/terminal_painter.h"
#include "terminal/terminal.h"

namespace zelbar {

class LivePane {
 public:
  // Brings the image up to the live rows the layout names.
  void refresh(Terminal& terminal, const SplitLayout& layout, TerminalPainter& painter);
  // Everything is drawn anew at the next refresh.
  void invalidate() { shown_.clear(); }
  const QImage& image() const { return image_; }

 private:
  void paint_row(DrawContext& context, TerminalPainter& painter, const CellExtras& extras, int r, const Cell* wanted,
                 int cols);

  QImage image_;
  std::vector<Cell> shown_, wanted_;
  std::uint64_t extras_generation_ = 0;
};

}  // namespace zelbar
