// A terminal with everything it talks to replaced by recorders: the
// recording platform, a settings record the test may change, and a host
// that keeps the answers, the logged screen text and the width reports.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "settings/session_config.h"
#include "support/recording_platform.h"
#include "terminal/terminal.h"

namespace zelbar::testing {

class RecordingTerminalHost : public TerminalHost {
 public:
  void send_typed(const unsigned char* bytes, std::size_t count) override {
    typed.emplace_back(reinterpret_cast<const char*>(bytes), count);
  }
  void log_screen_text(const unsigned char* bytes, std::size_t count, bool line_end) override {
    // Printed bytes are never controls, so line ends stay recognisable.
    logged.append(reinterpret_cast<const char*>(bytes), count);
    if (line_end) ++line_ends;
  }
  bool screen_text_wanted() override { return logging; }
  void terminal_width_changed(int columns) override { widths.push_back(columns); }
  void select_passthrough_discipline(bool passthrough) override { passthrough_calls.push_back(passthrough); }

  // Every answer and pasted piece, concatenated.
  std::string all_typed() const {
    std::string all;
    for (const auto& piece : typed) all += piece;
    return all;
  }

  bool logging = true;
  std::vector<std::string> typed;
  std::string logged;
  int line_ends = 0;
  std::vector<int> widths;
  std::vector<bool> passthrough_calls;
};

struct TerminalRig {
  explicit TerminalRig(int cols = 80, int rows = 24, int scrollback = 200) {
    config.ScrollbackLines = scrollback;
    terminal.terminal_resize(rows, cols, scrollback);
  }

  // A flush as a step of the front end: the answers are typed after it.
  void push(const std::string& bytes) {
    terminal.terminal_flush(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    terminal.terminal_deliver_answers();
  }

  // A row of the live screen (y < 0: that many rows back in the scrollback).
  std::string row_text(int y) const {
    const Cell* cells = terminal.row_cells(terminal.screen_top() + y);
    std::string text;
    for (int x = 0; x < terminal.cols(); ++x) text.push_back(static_cast<char>(cell_char(cells[x])));
    return text;
  }

  // The live screen, one string per row, trailing blanks removed.
  std::vector<std::string> screen_lines() const {
    std::vector<std::string> lines;
    for (int y = 0; y < terminal.rows(); ++y) {
      std::string text = row_text(y);
      text.erase(text.find_last_not_of(' ') + 1);
      lines.push_back(text);
    }
    return lines;
  }

  RecordingPlatform platform;
  SessionConfig config;
  RecordingTerminalHost host;
  Terminal terminal{platform, config, host};
};

}  // namespace zelbar::testing
