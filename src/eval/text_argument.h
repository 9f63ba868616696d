// The two argument readers of the commands whose argument is either plain
// text or "(expr)", and the sources the "<" (file) and "!" (program) modes
// read their lines from.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "defs/dyn_string.h"

namespace zelbar {

class EvalHost;

struct TextArgument {
  const char* text = nullptr;  // the argument; never null after success
  std::string unescaped;       // holds the text when unescaping changed it
  char mode = 0;               // '<' a file, '!' a program, 0 the text itself
  // The line range, counted from 1; 0 when absent (an absent end has no limit).
  std::int32_t start = 0;
  std::int32_t end = 0;
};

// Both read a command's argument, which a terminator follows, and never
// write into it.

// "[<|!]{text|(expr[|start[|end]])}". Plain text is unescaped (into
// out.unescaped when that changes it). An expression's string lands in
// result and text points into it; a number result is its decimal text when
// numbers are allowed, else error 19. On failure prints "#<command>: " and
// the error, and returns false.
bool read_text_argument(EvalHost& host, std::string_view argument, DynString& result, const char* command,
                        bool numbers_allowed, TextArgument& out);

// "{text|(expr)}": the text (unescaped, leading spaces kept) or the
// expression's string. `unescaped` holds the text when unescaping changes
// it. On failure prints "#<command>: " and the error, and returns nullptr.
const char* read_simple_argument(EvalHost& host, std::string_view argument, DynString& result,
                                 std::string& unescaped, const char* command);

// The text unescaped: the text itself when it holds no backslash, which is
// the common case and needs no copy, else `copy` unescaped.
const char* unescaped_text(const char* text, std::string& copy);

// The lines of a file ("<", a regular file only) or of the output of a
// program that has ended ("!"), each at most 4095 bytes with its line feed;
// a CR LF reads as LF.
class TextSource {
 public:
  static constexpr int kLineLimit = 4095;

  TextSource() = default;
  TextSource(const TextSource&) = delete;
  TextSource& operator=(const TextSource&) = delete;
  ~TextSource() { close(); }

  // False when the file cannot be opened; reason() then says why.
  bool open_file(const char* name);
  void open_text(std::string text);
  const std::string& reason() const { return reason_; }
  // Calls take(line) for each line inside the range until it returns false
  // or the source ends; lines after the range are not read.
  void read_lines(std::int32_t start, std::int32_t end, const std::function<bool(std::string_view)>& take);
  void close();

 private:
  std::size_t read_line(char* line);
  int next_byte();

  std::FILE* file_ = nullptr;
  std::string reason_;
  std::string text_;
  std::size_t at_ = 0;
};

}  // namespace zelbar
