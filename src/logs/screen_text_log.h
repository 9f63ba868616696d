// What the terminal hands its displayed text to: every character printed as
// text and every byte it acts on as a line feed.
#pragma once

#include <cstddef>

namespace zelbar {

class ScreenTextLog {
 public:
  virtual ~ScreenTextLog() = default;
  // One displayed character (line_end false), or one LF, VT or FF that moved
  // the cursor down (line_end true, the byte itself passed).
  virtual void log_screen_text(const unsigned char* bytes, std::size_t count, bool line_end) = 0;
  // False while nothing would be kept, so the caller may skip its calls.
  virtual bool screen_text_wanted() const = 0;
};

}  // namespace zelbar
