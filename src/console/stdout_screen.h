// The screen of zelbar-cli without --screen: every byte the engine writes
// goes to standard output unchanged.
#pragma once

#include <unistd.h>

#include <cerrno>

#include "engine/engine.h"

namespace zelbar {

class StdoutScreen : public ScreenSink {
 public:
  void terminal_flush(const unsigned char* bytes, std::size_t count) override {
    while (count > 0) {
      ssize_t n = ::write(STDOUT_FILENO, bytes, count);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A closed pipe or a hung-up terminal: nothing more can be shown.
        if (n < 0 && errno != EAGAIN) gone_ = true;
        return;
      }
      bytes += n;
      count -= static_cast<std::size_t>(n);
    }
  }
  bool output_gone() const { return gone_; }

 private:
  bool gone_ = false;
};

}  // namespace zelbar
