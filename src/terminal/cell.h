// One screen cell in 64 bits. The low 32 bits keep the classic layout (the
// character byte, renditions, the 16 basic colours); the upper bits carry a
// code point's high bits, the newer renditions and an index into the
// screen's table of cell extras (256-colour or true colour, a combining
// mark; see cell_extras.h), which keeps the common cell small. The painter
// is handed the drawn form, CellBits: the cell without its index and the
// extended colours spelled out above bit 64.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace zelbar {

using Cell = std::uint64_t;

inline constexpr Cell CELL_CHAR_LOW = 0x000000FF;
inline constexpr Cell ATTR_BOLD = 0x00000100;
inline constexpr Cell ATTR_UNDERLINE = 0x00000200;
inline constexpr Cell ATTR_REVERSE = 0x00000400;
// Shown as a bright background when text blinking is off.
inline constexpr Cell ATTR_BLINK = 0x00000800;
inline constexpr Cell ATTR_FG_MASK = 0x0000F000;
inline constexpr int ATTR_FG_SHIFT = 12;
inline constexpr Cell ATTR_BG_MASK = 0x000F0000;
inline constexpr int ATTR_BG_SHIFT = 16;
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

// Bits 8-20 of a code point live at bits 32-44, so an 8-bit character is
// still just the low byte.
inline constexpr int CHAR_HIGH_SHIFT = 24;
inline constexpr Cell CELL_CHAR_HIGH = Cell{0x1FFF} << 32;
inline constexpr Cell ATTR_ITALIC = Cell{1} << 45;
inline constexpr Cell ATTR_STRIKE = Cell{1} << 46;
inline constexpr Cell ATTR_FAINT = Cell{1} << 47;
inline constexpr Cell ATTR_OVERLINE = Cell{1} << 48;
// The right half of a wide character: drawn by the cell to its left.
inline constexpr Cell ATTR_WIDE_TAIL = Cell{1} << 49;
// The cell's entry in the screen's table of extras; 0: none (basic
// colours only, no mark).
inline constexpr int CELL_EXTRAS_SHIFT = 50;
inline constexpr Cell CELL_EXTRAS = Cell{0x3FFF} << CELL_EXTRAS_SHIFT;
// Combining marks from U+0300-U+036F are kept, one per cell.
inline constexpr char32_t kFirstKeptMark = 0x0300, kLastKeptMark = 0x036F;
// The whole character but its mark.
inline constexpr Cell CELL_CHAR = CELL_CHAR_LOW | CELL_CHAR_HIGH;

// An extended colour: a kind in bits 24-25 and an index or 0xRRGGBB; 0
// means the basic 4-bit colour holds.
inline constexpr std::uint32_t COLOUR_INDEXED = 0x01000000;
inline constexpr std::uint32_t COLOUR_RGB = 0x02000000;
inline constexpr std::uint32_t COLOUR_KIND = 0x03000000;
inline constexpr std::uint32_t COLOUR_VALUE = 0x00FFFFFF;

// Both colours of a stored cell: the basic fields and the extras index (a
// current attribute or blank never carries a mark).
inline constexpr Cell ATTR_COLOURS = ATTR_FG_MASK | ATTR_BG_MASK | CELL_EXTRAS;

// The drawn form's extended colour fields.
inline constexpr int DRAWN_FG_EXT_SHIFT = 64;
inline constexpr int DRAWN_BG_EXT_SHIFT = 96;
inline constexpr CellBits DRAWN_FG_EXT = CellBits{0xFFFFFFFF} << DRAWN_FG_EXT_SHIFT;
inline constexpr CellBits DRAWN_BG_EXT = CellBits{0xFFFFFFFF} << DRAWN_BG_EXT_SHIFT;

inline constexpr Cell ATTR_DEFAULT = 0x00098000;
inline constexpr Cell CELL_BLANK = 0x00098020;

// Line sizes, the value of bits 24-25 of a row's end cell.
inline constexpr int LINE_NORMAL = 0;
inline constexpr int LINE_DOUBLE_WIDTH = 1;
inline constexpr int LINE_DOUBLE_TOP = 2;
inline constexpr int LINE_DOUBLE_BOTTOM = 3;

constexpr unsigned char cell_char(Cell cell) { return static_cast<unsigned char>(cell & CELL_CHAR_LOW); }
constexpr char32_t cell_code(Cell cell) {
  return static_cast<char32_t>((cell & CELL_CHAR_LOW) | ((cell & CELL_CHAR_HIGH) >> CHAR_HIGH_SHIFT));
}
constexpr Cell code_bits(char32_t code) {
  return (Cell{code} & CELL_CHAR_LOW) | ((Cell{code} << CHAR_HIGH_SHIFT) & CELL_CHAR_HIGH);
}
// What the painter is handed for a cell's character: the code point, and
// its mark's offset from U+02FF in bits 24-30.
inline constexpr int DRAWN_MARK_SHIFT = 24;
constexpr char32_t drawn_character(char32_t code, char32_t mark) {
  return code | (mark == 0 ? 0 : (mark - (kFirstKeptMark - 1)) << DRAWN_MARK_SHIFT);
}

constexpr int cell_line_size(Cell end_cell) {
  return static_cast<int>((end_cell & ATTR_LINE_SIZE) >> ATTR_LINE_SIZE_SHIFT);
}
constexpr int cell_foreground(Cell cell) { return static_cast<int>((cell & ATTR_FG_MASK) >> ATTR_FG_SHIFT); }
constexpr int cell_background(Cell cell) { return static_cast<int>((cell & ATTR_BG_MASK) >> ATTR_BG_SHIFT); }
constexpr std::uint32_t cell_foreground_ext(CellBits drawn) {
  return static_cast<std::uint32_t>(drawn >> DRAWN_FG_EXT_SHIFT);
}
constexpr std::uint32_t cell_background_ext(CellBits drawn) {
  return static_cast<std::uint32_t>(drawn >> DRAWN_BG_EXT_SHIFT);
}

}  // namespace zelbar
