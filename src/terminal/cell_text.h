// Cells as text for the outside: a character as UTF-8 and a cell's
// attributes as the one SGR sequence that sets them from scratch.
#pragma once

#include <string>

#include "terminal/cell.h"
#include "terminal/cell_extras.h"

namespace zelbar {

void append_utf8(std::string& out, char32_t code);
// "\x1b[0;...m": SGR 0, then each rendition and colour a cell in its drawn
// form carries.
std::string sgr_sequence(CellBits attributes);
// A row of cells, trailing default blanks removed; with SGR each change of
// attributes carries its sequence and the row starts with SGR 0. A wide
// character's tail adds nothing. The extras give the cells' colours and marks.
std::string row_text(const Cell* cells, int count, bool with_sgr, const CellExtras& extras);

}  // namespace zelbar
