// UTF-8 text is printed a stretch at a time when nothing watches the
// cells, and a character at a time while a log takes the text; both must
// leave the same screen, however the bytes are cut between flushes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "terminal_rig.h"

namespace zelbar::testing {
namespace {

// The cells in their drawn form with their marks, the cursor and the
// pending wrap.
std::string screen_state(const Terminal& terminal) {
  std::string all;
  const CellExtras& extras = terminal.cell_extras();
  for (int row = terminal.oldest_line(); row < terminal.screen_top() + terminal.rows(); ++row) {
    const Cell* cells = terminal.row_cells(row);
    for (int x = 0; x <= terminal.cols(); ++x) {
      const CellBits drawn = extras.drawn(cells[x]);
      all += std::to_string(static_cast<unsigned long long>(drawn >> 64)) + ":" +
             std::to_string(static_cast<unsigned long long>(drawn)) + ":" + std::to_string(extras.mark(cells[x])) + " ";
    }
    all += "\n";
  }
  return all + "cursor " + std::to_string(terminal.cursor_x()) + "," + std::to_string(terminal.cursor_y()) +
         (terminal.wrap_pending() ? " pending" : "");
}

// Pieces of text the printing paths treat differently.
const std::vector<std::string> kPieces = {
    "plain ascii text that runs past sixteen bytes",
    "ab",
    "\xC3\xA9",          // é, two bytes
    "\xD0\xBF\xD1\x80",  // Cyrillic
    "\xE2\x9C\x93",      // ✓, three bytes
    "\xE2\x80\x94",      // em dash
    "\xE4\xB8\xAD",      // a wide CJK character
    "\xF0\x9F\x98\x80",  // a wide emoji, four bytes
    "e\xCC\x81",         // a combining mark
    "\xCD\x85",          // a combining mark with nothing kept for it
    "\xC2\x85",          // a C1 control as UTF-8
    "\xE0\x80\x80",      // overlong
    "\xED\xA0\x80",      // a surrogate
    "\xC3",              // cut short
    "\xE2\x9C",          // cut short
    "\xFF",              // never valid
    "\x80\xBF",          // stray continuations
    "\xEF\xBF\xBD",      // U+FFFD itself
    "\x1b[1;31m",
    "\x1b[38;5;200m",
    "\x1b[0m",
    "\r\n",
    "\b",
};

std::string random_stream(std::mt19937& random, int pieces) {
  std::string text;
  for (int i = 0; i < pieces; ++i) text += kPieces[random() % kPieces.size()];
  return text;
}

TEST(Utf8Printing, StretchAndCharacterPathsLeaveTheSameScreen) {
  std::mt19937 random(22);
  for (int round = 0; round < 300; ++round) {
    const std::string stream = random_stream(random, 40);
    // Narrow screens put wide characters and wraps at the last column.
    const int cols = 5 + static_cast<int>(random() % 30);
    TerminalRig stretches(cols, 4, 10), characters(cols, 4, 10);
    for (TerminalRig* rig : {&stretches, &characters}) rig->config.CharacterSet = "UTF-8";
    stretches.host.logging = false;
    characters.host.logging = true;
    if (round % 3 == 0) {
      stretches.push("\x1b[?7l"), characters.push("\x1b[?7l");  // no auto wrap
    }
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t n = 1 + random() % 40;
      stretches.push(stream.substr(at, n));
      characters.push(stream.substr(at, n));
      at += n;
    }
    ASSERT_EQ(screen_state(stretches.terminal), screen_state(characters.terminal))
        << "round " << round << " on " << cols << " columns";
  }
}

}  // namespace
}  // namespace zelbar::testing
