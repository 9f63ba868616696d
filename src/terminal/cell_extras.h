// The screen's table of cell extras: what a few cells carry beyond the
// 64-bit cell, a 256-colour or true colour and a combining mark. A cell
// names its entry by the index in its top bits; equal extras share one
// entry, so equal cells still compare equal bit for bit. Entries no cell
// names any more are found by a collection over the live cells, which the
// owner runs when the table fills.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "terminal/cell.h"

namespace zelbar {

struct CellExtra {
  std::uint32_t foreground = 0, background = 0;  // COLOUR_INDEXED | n, COLOUR_RGB | 0xRRGGBB, or 0
  char32_t mark = 0;                             // U+0300-U+036F, or 0
  bool operator==(const CellExtra&) const = default;
};

class CellExtras {
 public:
  // Index 0 is the empty extra and never given out.
  static constexpr std::size_t kEntries = std::size_t{1} << 14;

  CellExtras();

  static std::size_t index_of(Cell cell) { return static_cast<std::size_t>(cell >> CELL_EXTRAS_SHIFT); }
  const CellExtra& of(Cell cell) const {
    const std::size_t index = index_of(cell);
    return index == 0 ? kNoExtra : entries_[index];
  }
  char32_t mark(Cell cell) const { return of(cell).mark; }
  // The painter's form: the cell without its index, the colours above bit 64.
  CellBits drawn(Cell cell) const {
    const CellExtra& extra = of(cell);
    return CellBits{cell & ~CELL_EXTRAS} | (CellBits{extra.foreground} << DRAWN_FG_EXT_SHIFT) |
           (CellBits{extra.background} << DRAWN_BG_EXT_SHIFT);
  }
  // The cell's character as the painter takes it, with its mark.
  char32_t drawn_character_of(Cell cell) const { return drawn_character(cell_code(cell), mark(cell)); }

  // The cell naming extra instead of its own; false (the cell unchanged)
  // when extra is new and no entry is free.
  bool try_set(Cell& cell, const CellExtra& extra);

  // A collection: every live cell is kept, then the entries none kept are
  // free again. The generation changes with it, so a cache of drawn cells
  // knows its indices may now mean other extras.
  void begin_collection();
  void keep(Cell cell) { kept_[index_of(cell)] = 1; }
  void keep(const Cell* cells, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) kept_[index_of(cells[i])] = 1;
  }
  void end_collection();
  std::uint64_t generation() const { return generation_; }

  // Every cell forgotten: the screen was rebuilt from blanks. The table
  // takes memory again when a cell first carries extras.
  void clear();
  // The bytes the table holds.
  std::size_t memory() const;

 private:
  static constexpr CellExtra kNoExtra{};
  static std::uint64_t key_of(const CellExtra& extra);
  void allocate();
  // The entries are found by their keys in an open-addressed table at most
  // half full, rebuilt at each collection.
  static constexpr std::size_t kSlots = 2 * kEntries;
  static std::size_t first_slot(std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 49) & (kSlots - 1);
  }
  std::size_t find_slot(std::uint64_t key) const;
  void index_entry(std::uint16_t index);

  std::vector<CellExtra> entries_;
  std::vector<std::uint64_t> keys_;
  std::vector<std::uint16_t> slots_;  // an entry's index, 0 for an empty slot
  std::vector<std::uint16_t> free_;
  std::vector<unsigned char> kept_;
  // The last extra set, for the runs of equal colour changes a server sends.
  std::uint64_t last_key_ = 0;
  std::uint16_t last_index_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace zelbar
