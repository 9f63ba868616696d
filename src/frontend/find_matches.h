// Searching the scrollback and the screen: every match of a text or a
// POSIX extended regular expression, row by row, and the step from one
// match to the next. Qt-free.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terminal/terminal.h"

namespace zelbar {

struct FindQuery {
  std::string text;
  bool match_case = false;
  bool regular_expression = false;
};

// A match in a row of the terminal's row store.
struct TextMatch {
  int row = 0, column = 0, length = 0;
  bool operator==(const TextMatch&) const = default;
};

struct FindResult {
  std::vector<TextMatch> matches;  // oldest row first, left to right
  std::string error;               // a regular expression that does not compile
};

// Each row from the oldest kept to the last of the live screen; a match
// never spans two rows, and an empty match is skipped.
FindResult find_matches(const Terminal& terminal, const FindQuery& query);

// The match after `from` (towards the oldest row with `older`), wrapping
// round; without `from`, the first from the live screen's end.
std::optional<TextMatch> step_match(const std::vector<TextMatch>& matches,
                                    const std::optional<TextMatch>& from, bool older);

}  // namespace zelbar
