/*
 * Checks a scrollback length against what the window size can hold, and lowers a stored one that
 * is too long, returning the sentence that reports it.
 */
#include "settings/scrollback_limit.h"

namespace zelbar {

std::optional<std::string> scrollback_refusal(int lines, int rows, int columns) {
  const int most = most_scrollback_lines(rows, columns);
  if (lines <= most) return std::nullopt;
  return std::to_string(lines) + " lines of scrollback are more than a window of " + std::to_string(columns) +
         " columns can hold (at most " + std::to_string(most) + ").";
}

std::optional<std::string> settle_scrollback_lines(SessionConfig& config) {
  std::optional<std::string> refusal =
      scrollback_refusal(config.ScrollbackLines, config.TermHeight, config.TermWidth);
  if (!refusal) return std::nullopt;
  // The refusal was built above, so it still names the old value; 80 by 24 gives 1656960.
  config.ScrollbackLines = most_scrollback_lines(config.TermHeight, config.TermWidth);
  return *refusal + " The scrollback keeps " + std::to_string(config.ScrollbackLines) + " lines.";
}

}  // namespace zelbar
