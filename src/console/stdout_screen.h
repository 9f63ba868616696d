// The screen of zelbar-cli without --screen: what the engine writes goes to
// standard output, unchanged into a pipe or a file, through the cursor
// keeping (and the locale's encoding) onto a terminal; the logs read it too.
#pragma once

#include <string_view>

#include "console/output_buffer.h"
#include "console/screen_log_tap.h"
#include "console/tty_cursor.h"
#include "engine/engine.h"

namespace zelbar {

class StdoutScreen : public ScreenSink {
 public:
  explicit StdoutScreen(OutputBuffer& out) : out_(out) {}
  void set_log_tap(ScreenLogTap* tap) { tap_ = tap; }
  void set_tty(TtyCursor* tty) { tty_ = tty; }

  void terminal_flush(const unsigned char* bytes, std::size_t count) override {
    if (tap_) tap_->feed(bytes, count);
    std::string_view text(reinterpret_cast<const char*>(bytes), count);
    if (tty_)
      tty_->write(text);
    else
      out_.append(text);
  }

 private:
  OutputBuffer& out_;
  ScreenLogTap* tap_ = nullptr;
  TtyCursor* tty_ = nullptr;
};

}  // namespace zelbar
