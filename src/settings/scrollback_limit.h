// How many lines of scrollback a terminal of a given size can hold. The
// terminal keeps every cell of its screen and scrollback in one store whose
// cell positions must fit an int; a store of 2^27 cells (1 GiB when full)
// is the most it takes. The rows are allocated as they fill, so a large
// value costs memory only once that much text has arrived.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "settings/session_config.h"

namespace zelbar {

inline constexpr int kMostTerminalSide = 8192;  // rows or columns
inline constexpr std::int64_t kMostTerminalCells = std::int64_t{1} << 27;

// The largest scrollback a terminal of `rows` by `columns` takes (each line
// stored with one cell more than its width).
constexpr int most_scrollback_lines(int rows, int columns) {
  rows = std::clamp(rows, 1, kMostTerminalSide);
  columns = std::clamp(columns, 1, kMostTerminalSide);
  return static_cast<int>(kMostTerminalCells / (columns + 1) - 2 * std::int64_t{rows});
}

// Nothing when the session's ScrollbackLines fits its window size;
// otherwise why it was refused, naming the largest value that fits.
std::optional<std::string> scrollback_refusal(int lines, int rows, int columns);

// A stored ScrollbackLines beyond what the session's terminal can hold is
// lowered to the largest that fits; the text says so (nothing when it fit).
std::optional<std::string> settle_scrollback_lines(SessionConfig& config);

}  // namespace zelbar
