/*
 * Cuts displayed text into line and prompt pieces, times them and passes them to the capture and
 * movie, through the delay ring when it is enabled. The ring calls back into write_log_entry() for
 * pieces pushed out by newer text or by a flush, so both routes end in the same formatting. Typed
 * lines go straight to the record file. Write errors wait in the files until report_failures()
 * prints them after the entries are done.
 */
#include "logs/screen_logs.h"

#include <initializer_list>
#include <cstring>
#include <string>

#include "engine/engine.h"

namespace zelbar {

// Quietly: the screen may be gone already.
ScreenLogs::~ScreenLogs() { ring_.flush(*this); }

void ScreenLogs::log_screen_text(const unsigned char* bytes, std::size_t count, bool line_end) {
  if (!screen_text_wanted()) return;
  engine_.refresh_engine_now();
  std::int32_t delay = engine_.engine_now() - movie_last_;
  movie_last_ = engine_.engine_now();
  const char* text = reinterpret_cast<const char*>(bytes);
  std::size_t at = 0;
  // With line_end false, "ab\ncd" gives the line "ab" and the prompt "cd". Only the first piece
  // carries the delay, as the rest arrived with it.
  while (at < count) {
    const void* lf = std::memchr(text + at, '\n', count - at);
    std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text) : count;
    LogKind kind = (lf || line_end) ? LogKind::Line : LogKind::Prompt;
    log_piece(text + at, static_cast<std::int32_t>(end - at), kind, delay);
    delay = 0;
    at = lf ? end + 1 : count;
  }
  report_failures();
}

void ScreenLogs::flush_delay_ring() {
  ring_.flush(*this);
  report_failures();
}

void ScreenLogs::report_failures() {
  for (LogFile* file : {&capture_, &movie_, &record_}) {
    // Taking the reason marks it as reported before the message is printed, so a message that
    // comes back through log_screen_text() does not report it again.
    std::string reason = file->take_unreported_failure();
    if (!reason.empty())
      engine_.print_message("#error writing file `%s': %s\r\n", file->path().c_str(), reason.c_str());
  }
}

const char* ScreenLogs::log_name(const LogFile& file) const {
  if (&file == &capture_) return "capture";
  return &file == &movie_ ? "movie" : "record";
}

bool ScreenLogs::close_log(LogFile& file) {
  if (file.close()) return true;
  // Said whatever the info option: the file does not hold what it should.
  engine_.print_message("#end of %s to file, which is incomplete: %s.\r\n", log_name(file),
                        file.failure().c_str());
  return false;
}

void ScreenLogs::log_piece(const char* text, std::int32_t n, LogKind kind, std::int32_t delay) {
  if (!ring_.enabled()) {
    write_log_entry(kind, delay, std::string_view(text, static_cast<std::size_t>(n)));
    return;
  }
  if (!ring_.add(text, n, kind, delay, *this))
    engine_.screen_print("#line too long, discarded from movie/capture buffer\n");
}

void ScreenLogs::write_log_entry(LogKind kind, std::int32_t delay, std::string_view text) {
  // The text ends at a 0 byte, as everywhere in the logs.
  text = text.substr(0, text.find('\0'));
  if (movie_.is_open()) {
    std::string line;
    // A line "hi" shown 3 seconds after the piece before it becomes "sleep 3" and then "line hi";
    // a delay of 0 writes no sleep.
    if (delay != 0) line = "sleep " + std::to_string(delay) + "\n";
    line += log_kind_word(kind);
    line += ' ';
    line += text;
    line += '\n';
    movie_.write(line);
  }
  if (capture_.is_open()) {
    capture_.write(text);
    if (kind == LogKind::Line) capture_.write("\n");
  }
}

void ScreenLogs::set_buffer_size(std::int32_t size) {
  if (size != 0 && size < DelayRing::kMinimumSize) {
    engine_.screen_print("#buffer size must be 0 (zero) or >= 1000\n");
    return;
  }
  if (size == ring_.size()) return;
  // reallocate() discards the ring's contents, so they are written out first.
  flush_delay_ring();
  if (!ring_.reallocate(size)) {
    engine_.screen_print("malloc");
    return;
  }
  if (engine_.option(kOptionInfo))
    engine_.print_message("#buffer resized to %d bytes%s\n", size, size == 0 ? " (disabled)" : "");
}

void ScreenLogs::finish() {
  flush_delay_ring();
  for (LogFile* file : {&capture_, &record_, &movie_})
    if (file->is_open()) close_log(*file);
}

void ScreenLogs::record_line(std::string_view line) {
  if (!record_.is_open()) return;
  record_.write(line);
  record_.write("\n");
  report_failures();
}

void ScreenLogs::start_movie_clock() {
  engine_.refresh_engine_now();
  // Without this, the next delay would count from text shown before the movie began. Text already
  // in the ring carries its own delay, cleared next.
  movie_last_ = engine_.engine_now();
  ring_.clear_oldest_delay();
}

}  // namespace zelbar
