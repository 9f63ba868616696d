/*
 * Hands out the lines of a file or of a command's output through one stdio stream. open chooses
 * the stream, read_lines counts the lines that next_line assembles and passes on those in range,
 * and close ends the stream in the way that fits how it was opened.
 */
#include "engine/text_source.h"

#include <stdio.h>

namespace zelbar {

bool TextSource::open(char mode, const char* name) {
  close();
  // Set only after close, which needs the old value to choose between pclose and fclose.
  pipe_ = mode == '!';
  // Running the user's own command line through the shell is what "!" asks for.
  file_ = pipe_ ? ::popen(name, "r") : std::fopen(name, "r");
  return file_ != nullptr;
}

void TextSource::read_lines(std::int32_t start, std::int32_t end,
                            const std::function<bool(std::string_view)>& take) {
  std::string line;
  // The range is tested before next_line, so no line beyond it is consumed. The counter has 64
  // bits so that it can pass the largest 32-bit end without overflowing.
  for (std::int64_t number = 1; !(end > 0 && number > end) && next_line(line); ++number) {
    if (number < start) continue;
    if (!take(line)) return;
  }
}

bool TextSource::next_line(std::string& line) {
  line.clear();
  if (!file_) return false;
  while (static_cast<int>(line.size()) < kLineLimit) {
    int c = getc_unlocked(file_);
    if (c == EOF) break;
    if (c == '\r') {
      int d = getc_unlocked(file_);
      if (d == '\n') {
        line += '\n';
        break;
      }
      // A CR without LF is kept as an ordinary character, and the byte read ahead goes back to the
      // stream.
      if (d != EOF) ungetc(d, file_);
    }
    line += static_cast<char>(c);
    if (c == '\n') break;
  }
  // A blank line still holds its "\n", so an empty string can only mean the end of the input.
  return !line.empty();
}

void TextSource::close() {
  if (!file_) return;
  if (pipe_)
    ::pclose(file_);
  else
    std::fclose(file_);
  // Makes a second close, such as the destructor's, do nothing.
  file_ = nullptr;
}

}  // namespace zelbar
