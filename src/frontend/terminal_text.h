// The terminal's cells read as text: a row, and the selection as the
// clipboard gets it (trailing blanks dropped, CR LF where a row ends
// without wrapping).
#pragma once

#include <string>

#include "terminal/terminal.h"

namespace zelbar {

// The bytes of a row of the row store, one per column.
std::string row_text(const Terminal& terminal, int row);
// A row as the characters it shows (a wide character once, its tail
// nothing), trailing blanks removed: what a screen reader reads.
std::u32string row_characters(const Terminal& terminal, int row);
std::string selected_text(const Terminal& terminal);

}  // namespace zelbar
