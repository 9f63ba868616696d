// Filling and writing runs of cells: the hot loops of scrolling and
// printing, and the sixteen-byte ASCII test that finds printable stretches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "terminal/cell.h"

namespace zelbar {

namespace cell_vectors {
typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));
}  // namespace cell_vectors

inline void fill_cells(Cell* cells, std::size_t count, Cell value) {
  for (std::size_t i = 0; i < count; ++i) cells[i] = value;
}

// How many of the sixteen bytes, from the first, are plain ASCII graphics
// (0x20-0x7E): 16 when all are.
inline int ascii_graphics_prefix16(const unsigned char* bytes) {
  using cell_vectors::Bytes16;
  Bytes16 v;
  std::memcpy(&v, bytes, sizeof v);
  const Bytes16 outside = (v - 0x20) >= 0x5F;
  std::uint64_t halves[2];
  std::memcpy(halves, &outside, sizeof halves);
  if (halves[0] != 0) return __builtin_ctzll(halves[0]) / 8;
  if (halves[1] != 0) return 8 + __builtin_ctzll(halves[1]) / 8;
  return 16;
}

// Sixteen cells: each byte with the attribute bits. The attribute's low
// half is the only one a byte changes, so the high half is stored as is.
inline void store_cells16(Cell* cells, const unsigned char* bytes, Cell attr) {
  for (int k = 0; k < 16; ++k) cells[k] = attr | bytes[k];
}

// Up to fifteen cells.
inline void store_cells_short(Cell* cells, const unsigned char* bytes, std::size_t count, Cell attr) {
  for (std::size_t k = 0; k < count; ++k) cells[k] = attr | bytes[k];
}

}  // namespace zelbar
