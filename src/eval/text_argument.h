// The two argument readers of the commands whose argument is either plain
// text or "(expr)", and the sources the "<" (file) and "!" (program) modes
// read their lines from.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "defs/dyn_string.h"
#include "platform/shell_program.h"

namespace zelbar {

class EvalHost;

struct TextArgument {
  const char* text = nullptr;  // the argument; never null after success
  char mode = 0;               // '<' a file, '!' a program, 0 the text itself
  // The line range, counted from 1; 0 when absent (an absent end has no limit).
  std::int32_t start = 0;
  std::int32_t end = 0;
};

// "[<|!]{text|(expr[|start[|end]])}". Plain text is unescaped in place. An
// expression's string lands in result and text points into it; a number
// result is its decimal text when numbers are allowed, else error 19. On
// failure prints "#<command>: " and the error, and returns false.
bool read_text_argument(EvalHost& host, char* argument, DynString& result, const char* command,
                        bool numbers_allowed, TextArgument& out);

// "{text|(expr)}": the text (unescaped in place, leading spaces kept) or the
// expression's string. On failure prints "#<command>: " and the error, and
// returns nullptr.
const char* read_simple_argument(EvalHost& host, char* argument, DynString& result, const char* command);

// The lines of a file ("<", a regular file only) or of a program's output
// ("!", run through /bin/sh), each at most 4095 bytes with its line feed; a
// CR LF reads as LF. A program still running after its time limit is ended:
// the client must not wait for it without end.
class TextSource {
 public:
  static constexpr int kLineLimit = 4095;

  TextSource() = default;
  TextSource(const TextSource&) = delete;
  TextSource& operator=(const TextSource&) = delete;
  ~TextSource() { close(); }

  // False when the file cannot be opened or the program cannot be started;
  // reason() then says why. A program gets time_limit seconds (0: no limit)
  // for its output and its end.
  bool open(char mode, const char* name, int time_limit = 0);
  const std::string& reason() const { return reason_; }
  // Calls take(line) for each line inside the range until it returns false
  // or the source ends; lines after the range are not read.
  void read_lines(std::int32_t start, std::int32_t end, const std::function<bool(std::string_view)>& take);
  // Waits for a program to finish, ending it after its time limit.
  void close();
  // The program was ended because its time ran out.
  bool timed_out() const { return timed_out_; }

 private:
  std::size_t read_line(char* line);
  int next_byte();
  bool fill_from_program();

  std::FILE* file_ = nullptr;
  std::string reason_;
  ShellProgram program_;
  std::int64_t deadline_ = -1;
  bool timed_out_ = false;
  std::array<char, 4096> buffer_{};
  std::size_t at_ = 0, filled_ = 0;
};

}  // namespace zelbar
