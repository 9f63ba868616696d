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
typedef std::uint8_t Bytes8 __attribute__((vector_size(8)));
typedef Cell Cells8 __attribute__((vector_size(8 * sizeof(Cell))));
typedef Cell Cells16 __attribute__((vector_size(16 * sizeof(Cell))));
}  // namespace cell_vectors

// Eight cells a store where the vector unit allows: row blanking runs at
// every line feed that scrolls.
inline void fill_cells(Cell* cells, std::size_t count, Cell value) {
  using cell_vectors::Cells8;
  const Cells8 eight = {value, value, value, value, value, value, value, value};
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) std::memcpy(cells + i, &eight, sizeof eight);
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

// Sixteen cells: each byte widened and joined with the attribute bits, in
// vector registers.
inline void store_cells16(Cell* cells, const unsigned char* bytes, Cell attr) {
  using cell_vectors::Bytes16;
  using cell_vectors::Cells16;
  Bytes16 v;
  std::memcpy(&v, bytes, sizeof v);
  const Cells16 out = __builtin_convertvector(v, Cells16) | attr;
  std::memcpy(cells, &out, sizeof out);
}

template <typename ByteVector, typename CellVector>
inline void store_cells_n(Cell* cells, const unsigned char* bytes, Cell attr) {
  ByteVector v;
  std::memcpy(&v, bytes, sizeof v);
  const CellVector wide = __builtin_convertvector(v, CellVector) | attr;
  std::memcpy(cells, &wide, sizeof wide);
}

// Up to fifteen cells, as two overlapping vector stores where they fit.
inline void store_cells_short(Cell* cells, const unsigned char* bytes, std::size_t count, Cell attr) {
  using namespace cell_vectors;
  if (count >= 8) {
    store_cells_n<Bytes8, Cells8>(cells, bytes, attr);
    store_cells_n<Bytes8, Cells8>(cells + count - 8, bytes + count - 8, attr);
  } else if (count >= 4) {
    // Widening four bytes to four words in vectors costs more than it
    // saves: two overlapping fours, one cell at a time.
    for (std::size_t k = 0; k < 4; ++k) cells[k] = attr | bytes[k];
    for (std::size_t k = count - 4; k < count; ++k) cells[k] = attr | bytes[k];
  } else if (count > 0) {
    cells[0] = attr | bytes[0];
    cells[count / 2] = attr | bytes[count / 2];
    cells[count - 1] = attr | bytes[count - 1];
  }
}

}  // namespace zelbar
