// One screen cell: the character byte and its attribute bits in 32 bits.
// The bit positions are shared with the painter, which reads them directly.
#pragma once

#include <cstdint>

namespace zelbar {

using Cell = std::uint32_t;

inline constexpr Cell CELL_CHAR = 0x000000FF;
inline constexpr Cell ATTR_BOLD = 0x00000100;
inline constexpr Cell ATTR_UNDERLINE = 0x00000200;
inline constexpr Cell ATTR_REVERSE = 0x00000400;
// Shown as a bright background when text blinking is off.
inline constexpr Cell ATTR_BLINK = 0x00000800;
inline constexpr Cell ATTR_FG_MASK = 0x0000F000;
inline constexpr int ATTR_FG_SHIFT = 12;
inline constexpr Cell ATTR_BG_MASK = 0x000F0000;
inline constexpr int ATTR_BG_SHIFT = 16;
inline constexpr Cell ATTR_COLOURS = ATTR_FG_MASK | ATTR_BG_MASK;
inline constexpr int DEFAULT_FG = 8;
inline constexpr int DEFAULT_BG = 9;
// Printed while the UK set was active; carried, no visual effect.
inline constexpr Cell ATTR_UK = 0x00100000;
// A DEC special graphics (line-drawing) character.
inline constexpr Cell ATTR_LINEDRAW = 0x00200000;
// Line size and the wrapped flag mean something only in a row's end cell.
inline constexpr Cell ATTR_LINE_SIZE = 0x03000000;
inline constexpr int ATTR_LINE_SIZE_SHIFT = 24;
inline constexpr Cell ATTR_WRAPPED = 0x10000000;
// The three bits below exist only in the display caches.
inline constexpr Cell ATTR_INVALID = 0x20000000;
inline constexpr Cell ATTR_CURSOR_UNFOCUSED = 0x40000000;
inline constexpr Cell ATTR_CURSOR_FOCUSED = 0x80000000;

inline constexpr Cell ATTR_DEFAULT = 0x00098000;
inline constexpr Cell CELL_BLANK = 0x00098020;

// Line sizes, the value of bits 24-25 of a row's end cell.
inline constexpr int LINE_NORMAL = 0;
inline constexpr int LINE_DOUBLE_WIDTH = 1;
inline constexpr int LINE_DOUBLE_TOP = 2;
inline constexpr int LINE_DOUBLE_BOTTOM = 3;

constexpr unsigned char cell_char(Cell cell) { return static_cast<unsigned char>(cell & CELL_CHAR); }
constexpr int cell_line_size(Cell end_cell) {
  return static_cast<int>((end_cell & ATTR_LINE_SIZE) >> ATTR_LINE_SIZE_SHIFT);
}
constexpr int cell_foreground(Cell cell) { return static_cast<int>((cell & ATTR_FG_MASK) >> ATTR_FG_SHIFT); }
constexpr int cell_background(Cell cell) { return static_cast<int>((cell & ATTR_BG_MASK) >> ATTR_BG_SHIFT); }

}  // namespace zelbar
