// Server text that benchmarks share, about 1 MiB each: plain ASCII lines,
// and lines whose every few letters change colour.
#pragma once

#include <random>
#include <string>

namespace zelbar {

inline std::string plain_text() {
  std::mt19937 random(1);
  std::string text;
  while (text.size() < (1 << 20)) {
    const int length = 20 + static_cast<int>(random() % 60);
    for (int i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + random() % 26 - (i % 7 == 6 ? 65 : 0)));
    text += "\r\n";
  }
  return text;
}

inline std::string dense_colour_text() {
  std::mt19937 random(2);
  std::string text;
  while (text.size() < (1 << 20)) {
    for (int column = 0; column < 76;) {
      text += "\x1b[" + std::to_string(30 + random() % 8) + "m";
      const int run = 2 + static_cast<int>(random() % 4);
      for (int i = 0; i < run; ++i) text.push_back(static_cast<char>('A' + random() % 26));
      column += run;
    }
    text += "\x1b[0m\r\n";
  }
  return text;
}

}  // namespace zelbar
