/*
 * Copies a line byte by byte and, at each ESC, jumps to the position that sequence_end gives.
 */
#include "defs/plain_line.h"

namespace zelbar {

namespace {

constexpr char kEsc = '\x1b';

// Where the sequence that starts with the ESC at i ends (one past it).
std::size_t sequence_end(std::string_view line, std::size_t i) {
  if (i + 1 >= line.size()) return line.size();
  const char kind = line[i + 1];
  if (kind == '[') {
    // Parameter bytes run up to a final byte in 0x40..0x7E. For ESC[31m at i = 0, j stops at 4 and
    // the result is 5.
    std::size_t j = i + 2;
    while (j < line.size() && (static_cast<unsigned char>(line[j]) < 0x40 || static_cast<unsigned char>(line[j]) > 0x7E)) ++j;
    return j < line.size() ? j + 1 : j;
  }
  if (kind == ']') {
    for (std::size_t j = i + 2; j < line.size(); ++j) {
      if (line[j] == '\a') return j + 1;
      if (line[j] == kEsc && j + 1 < line.size() && line[j + 1] == '\\') return j + 2;
    }
    // Without a terminator the sequence takes the rest of the line.
    return line.size();
  }
  return i + 2;
}

}  // namespace

std::string without_escape_sequences(std::string_view line) {
  std::string plain;
  plain.reserve(line.size());
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] != kEsc) {
      plain.push_back(line[i++]);
      continue;
    }
    i = sequence_end(line, i);
  }
  return plain;
}

}  // namespace zelbar
