// The capture, movie and record logs and the delay ring in front of the
// first two. The capture keeps the displayed text as plain text; the movie
// keeps it as "line", "prompt" and "sleep" lines for a later replay; the
// record keeps every line the user types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "logs/delay_ring.h"
#include "logs/log_entry.h"
#include "logs/log_file.h"
#include "logs/screen_text_log.h"

namespace zelbar {

class Engine;

class ScreenLogs : public ScreenTextLog, private LogEntryWriter {
 public:
  explicit ScreenLogs(Engine& engine) : engine_(engine) {}
  // Nothing shown is lost when the client ends without "#quit".
  ~ScreenLogs() override;
  ScreenLogs(const ScreenLogs&) = delete;
  ScreenLogs& operator=(const ScreenLogs&) = delete;

  void log_screen_text(const unsigned char* bytes, std::size_t count, bool line_end) override;
  bool screen_text_wanted() const override {
    return ring_.enabled() || capture_.is_open() || movie_.is_open();
  }

  // Writes what the ring holds to the open capture and movie.
  void flush_delay_ring();
  // "#setvar buffer": 0 disables the ring, otherwise at least 1000 bytes.
  void set_buffer_size(std::int32_t size);
  std::int32_t buffer_size() const { return ring_.size(); }

  // Flushes the ring, then closes the capture, the record and the movie.
  void finish();
  // Closes one of the three; false, after saying so, when the file lost
  // some of the log.
  bool close_log(LogFile& file);

  // A line the user typed, exactly as typed.
  void record_line(std::string_view line);

  LogFile& capture() { return capture_; }
  LogFile& movie() { return movie_; }
  LogFile& record() { return record_; }
  // A movie starting now: its first piece waits no time.
  void start_movie_clock();

 private:
  void log_piece(const char* text, std::int32_t n, LogKind kind, std::int32_t delay);
  void write_log_entry(LogKind kind, std::int32_t delay, std::string_view text) override;
  // The first failed write of each file, once. Only between entries: the
  // message is displayed text too, and comes back to the logs.
  void report_failures();
  const char* log_name(const LogFile& file) const;

  Engine& engine_;
  LogFile capture_;
  LogFile movie_;
  LogFile record_;
  DelayRing ring_;
  std::int32_t movie_last_ = 0;  // engine time of the previous displayed text
};

}  // namespace zelbar
