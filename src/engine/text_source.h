// The "<" and "!" forms of the text commands: lines read from a file, or
// from the standard output of a program run through /bin/sh, optionally
// limited to a range of line numbers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace zelbar {

class TextSource {
 public:
  // Longest line handed out, line end included; longer lines come in pieces.
  static constexpr int kLineLimit = 4095;

  TextSource() = default;
  ~TextSource() { close(); }
  TextSource(const TextSource&) = delete;
  TextSource& operator=(const TextSource&) = delete;

  // Mode '<' opens the file for reading, '!' starts the command through the
  // shell and reads its output. False when that is not possible.
  bool open(char mode, const char* name);
  // Calls take(line) for each line of the range (counted from 1; 0 for a
  // missing start or end, and a missing end has no limit), line end
  // included, until it returns false or the input ends. A CR LF line end
  // reads as LF. Lines after the range are not read.
  void read_lines(std::int32_t start, std::int32_t end, const std::function<bool(std::string_view)>& take);
  // Closes the file, or the pipe (which waits for the program to end).
  void close();

 private:
  bool next_line(std::string& line);

  std::FILE* file_ = nullptr;
  bool pipe_ = false;
};

}  // namespace zelbar
