// Filling and writing runs of cells: the hot loops of scrolling and
// printing, and the sixteen-byte ASCII tests that find printable stretches.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "terminal/cell.h"

namespace zelbar {

namespace cell_vectors {
static_assert(std::endian::native == std::endian::little, "the widening below reads lanes little-endian");
typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));
typedef std::uint16_t Words8 __attribute__((vector_size(16)));
typedef std::uint32_t Dwords4 __attribute__((vector_size(16)));
typedef Cell Cells2 __attribute__((vector_size(16)));
typedef Cell Cells8 __attribute__((vector_size(8 * sizeof(Cell))));

// Interleaving a vector's low or high half with zeros doubles the width of
// its lanes (on a little-endian machine): the unpack instructions, where a
// plain conversion would go lane by lane through scalar registers.
inline Words8 widen_low(Bytes16 v) {
  return reinterpret_cast<Words8>(
      __builtin_shufflevector(v, Bytes16{}, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
}
inline Words8 widen_high(Bytes16 v) {
  return reinterpret_cast<Words8>(
      __builtin_shufflevector(v, Bytes16{}, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
}
inline Dwords4 widen_low(Words8 v) {
  return reinterpret_cast<Dwords4>(__builtin_shufflevector(v, Words8{}, 0, 8, 1, 9, 2, 10, 3, 11));
}
inline Dwords4 widen_high(Words8 v) {
  return reinterpret_cast<Dwords4>(__builtin_shufflevector(v, Words8{}, 4, 12, 5, 13, 6, 14, 7, 15));
}
inline Cells2 widen_low(Dwords4 v) { return reinterpret_cast<Cells2>(__builtin_shufflevector(v, Dwords4{}, 0, 4, 1, 5)); }
inline Cells2 widen_high(Dwords4 v) { return reinterpret_cast<Cells2>(__builtin_shufflevector(v, Dwords4{}, 2, 6, 3, 7)); }

// Four cells from four words.
inline void store_cells4(Cell* cells, Dwords4 codes, Cell attr) {
  const Cells2 low = widen_low(codes) | attr, high = widen_high(codes) | attr;
  std::memcpy(cells, &low, sizeof low);
  std::memcpy(cells + 2, &high, sizeof high);
}

// Eight cells from eight words.
inline void store_cells8(Cell* cells, Words8 codes, Cell attr) {
  store_cells4(cells, widen_low(codes), attr);
  store_cells4(cells + 4, widen_high(codes), attr);
}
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

// How many of the sixteen bytes, from the first, are ASCII (below 0x80).
inline int ascii_prefix16(const unsigned char* bytes) {
  using cell_vectors::Bytes16;
  Bytes16 v;
  std::memcpy(&v, bytes, sizeof v);
  const Bytes16 high = v >= 0x80;
  std::uint64_t halves[2];
  std::memcpy(halves, &high, sizeof halves);
  if (halves[0] != 0) return __builtin_ctzll(halves[0]) / 8;
  if (halves[1] != 0) return 8 + __builtin_ctzll(halves[1]) / 8;
  return 16;
}

// Sixteen cells: each byte widened and joined with the attribute bits, in
// vector registers.
inline void store_cells16(Cell* cells, const unsigned char* bytes, Cell attr) {
  using namespace cell_vectors;
  Bytes16 v;
  std::memcpy(&v, bytes, sizeof v);
  store_cells8(cells, widen_low(v), attr);
  store_cells8(cells + 8, widen_high(v), attr);
}

// Eight cells from eight bytes.
inline void store_cells8(Cell* cells, const unsigned char* bytes, Cell attr) {
  using namespace cell_vectors;
  Bytes16 v{};
  std::memcpy(&v, bytes, 8);
  store_cells8(cells, widen_low(v), attr);
}

// Up to fifteen cells, as two overlapping vector stores where they fit.
inline void store_cells_short(Cell* cells, const unsigned char* bytes, std::size_t count, Cell attr) {
  using namespace cell_vectors;
  if (count >= 8) {
    store_cells8(cells, bytes, attr);
    store_cells8(cells + count - 8, bytes + count - 8, attr);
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
