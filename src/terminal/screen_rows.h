// The screen layer's cells: the live screen, the scrollback above it and
// the alternate screen, as logical rows mapped onto the physical rows of
// one cell pool, so moving rows moves indices only. Every row holds cols
// cells and an end cell that carries the row's line size and wrapped flag.
// The pool is allocated in blocks of rows as they are first written, so a
// long scrollback costs memory only for what it has received.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "terminal/cell.h"

namespace zelbar {

class ScreenRows {
 public:
  // No rows until the first resize.
  void clear();
  // Keeps the newest rows, the last old screen row landing on the last new
  // one; the view goes to the bottom.
  void resize(int rows, int cols, int scrollback, Cell blank);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  int scrollback_lines() const { return scrollback_; }
  int total_rows() const { return scrollback_ + rows_; }
  int stride() const { return cols_ + 1; }
  // Row indices of the row store: the first row still kept, the first row
  // shown and the first row of the live screen.
  int oldest_line() const { return oldest_; }
  int view_top() const { return view_top_; }
  int screen_top() const { return screen_top_; }
  bool view_at_bottom() const { return view_top_ == screen_top_; }

  // The linear position of a column in a row of the row store.
  int cell_position(int row, int column) const { return row * stride() + column; }
  // A row never written reads as blank.
  const Cell* row_cells(int row) const {
    const Block& block = blocks_[block_of(row)];
    return block ? &block[cell_offset(row)] : blank_row_.data();
  }
  Cell* line(int row) {
    Block& block = blocks_[block_of(row)];
    if (!block) allocate(block);
    return &block[cell_offset(row)];
  }
  Cell* screen_line(int y) { return line(screen_top_ + y); }
  bool row_wrapped(int row) const { return (row_cells(row)[cols_] & ATTR_WRAPPED) != 0; }
  // Which cells of the pool a row uses: rows that move keep it, so the
  // refresh can tell where a row it showed has gone.
  int row_identity(int row) const { return row_map_[row]; }
  void fill_line(int row, Cell value, bool with_end_cell);

  void set_view_top(int row) { view_top_ = row; }
  // False when the view already was at the bottom.
  bool view_to_bottom();
  void clear_scrollback() { oldest_ = view_top_ = screen_top_; }
  // The live screen moves n rows on into the scrollback; a view at the
  // bottom follows it.
  void advance_screen(int n);
  // The oldest kept rows make way for n more.
  void give_up_oldest(int n);
  // Everything moves k rows towards the start of the store, the first k
  // rows dropped.
  void compact(int k);
  // Rows first_row ... last_row turn by n places (n > 0: towards the start).
  void rotate_rows(int first_row, int last_row, int n);
  // The same rows move up by n (down for n < 0), the vacated rows blank; a
  // scrolled-back view inside them follows the content.
  void scroll_band(int first_row, int last_row, int n, Cell blank);
  // Exchanges the live screen's rows with the alternate screen's.
  void swap_alternate_rows();

  bool invariants_hold() const;
  // Calls visit(cells, count) for every stretch of cells that holds memory,
  // the blank row new rows are made from included.
  template <typename Visit>
  void visit_cells(Visit visit) const {
    const std::size_t block_cells = static_cast<std::size_t>(kBlockRows) * static_cast<std::size_t>(stride());
    for (const Block& block : blocks_)
      if (block) visit(block.get(), block_cells);
    visit(blank_row_.data(), blank_row_.size());
  }
  // How many rows of the pool hold memory.
  std::size_t allocated_rows() const;

 private:
  using Block = std::unique_ptr<Cell[]>;
  static constexpr int kBlockRows = 64;

  std::size_t block_of(int row) const { return static_cast<std::size_t>(row_map_[row] / kBlockRows); }
  std::size_t cell_offset(int row) const {
    return static_cast<std::size_t>(row_map_[row] % kBlockRows) * static_cast<std::size_t>(stride());
  }
  void allocate(Block& block);
  void copy_kept_rows(const ScreenRows& old);

  int rows_ = -1, cols_ = -1, scrollback_ = 0;
  Cell blank_ = 0;
  std::vector<Block> blocks_;
  std::vector<Cell> blank_row_;
  std::vector<int> row_map_;
  std::vector<int> alt_rows_;
  std::vector<int> rotate_scratch_;
  int screen_top_ = 0, oldest_ = 0, view_top_ = 0;
};

}  // namespace zelbar
