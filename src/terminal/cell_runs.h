// Filling and writing runs of cells sixteen at a time: the hot loops of
// scrolling and printing, written so they vectorise at -O2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "terminal/cell.h"

namespace zelbar {

namespace cell_vectors {
typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));
typedef std::uint32_t Cells4 __attribute__((vector_size(16)));
typedef std::uint32_t Cells16 __attribute__((vector_size(64)));
}  // namespace cell_vectors

inline void fill_cells(Cell* cells, std::size_t count, Cell value) {
  using cell_vectors::Cells4;
  const Cells4 four = {value, value, value, value};
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) std::memcpy(cells + i, &four, sizeof four);
  for (; i < count; ++i) cells[i] = value;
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

// Sixteen cells: each byte with the attribute bits.
inline void store_cells16(Cell* cells, const unsigned char* bytes, Cell attr) {
  using cell_vectors::Bytes16;
  using cell_vectors::Cells16;
  Bytes16 v;
  std::memcpy(&v, bytes, sizeof v);
  const Cells16 wide = __builtin_convertvector(v, Cells16) | attr;
  std::memcpy(cells, &wide, sizeof wide);
}

}  // namespace zelbar
