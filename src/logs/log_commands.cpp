// "#capture", "#movie" and "#record": start a log with a file name, end it
// without one.
#include <string>

#include "defs/text_utils.h"
#include "logs/log_commands.h"
#include "engine/engine.h"
#include "logs/logs.h"

namespace zelbar {

namespace {

// The texts of one log's messages; the order of the fields does not matter.
struct LogMessages {
  const char* what_file;
  const char* ended;
  const char* already_active;
  const char* active;  // with the path
};

constexpr LogMessages kCaptureMessages = {
    "#capture to what file?\r\n", "#end of capture to file.\r\n", "#capture already active.\r\n",
    "#capture to `%s' active, `#capture' ends.\r\n"};
constexpr LogMessages kMovieMessages = {
    "#movie to what file?\r\n", "#end of movie to file.\r\n", "#movie already active.\r\n",
    "#movie to `%s' active, `#movie' ends.\r\n"};
constexpr LogMessages kRecordMessages = {
    "#record to what file?\r\n", "#end of record to file.\r\n", "#record already active.\r\n",
    "#record to `%s' active, `#record' ends.\r\n"};

void end_log(Logs& logs, LogFile& file, const LogMessages& messages, bool flush_ring) {
  Engine& engine = logs.engine();
  if (!file.is_open()) {
    engine.screen_print(messages.what_file);
    return;
  }
  if (flush_ring) logs.screen().flush_delay_ring();
  if (logs.screen().close_log(file) && engine.option(kOptionInfo)) engine.screen_print(messages.ended);
}

// True when the file was opened.
bool start_log(Logs& logs, LogFile& file, const LogMessages& messages, const char* name) {
  Engine& engine = logs.engine();
  if (file.is_open()) {
    engine.screen_print(messages.already_active);
    return false;
  }
  std::string path;
  if (!open_log_file(file, engine.config().WendleDir, name, path)) {
    engine.print_message("#error writing file `%s'\r\n", path.c_str());
    return false;
  }
  if (engine.option(kOptionInfo)) engine.print_message(messages.active, path.c_str());
  return true;
}

}  // namespace

void command_capture(Logs& logs, std::string_view argument) {
  LogFile& file = logs.screen().capture();
  // Only an argument that is empty to its first byte ends the capture.
  if (argument.empty()) {
    end_log(logs, file, kCaptureMessages, true);
    return;
  }
  start_log(logs, file, kCaptureMessages, skip_space_chars(argument.data()));
}

void command_movie(Logs& logs, std::string_view argument) {
  ScreenLogs& screen = logs.screen();
  const char* name = skip_space_chars(argument.data());
  if (!*name) {
    end_log(logs, screen.movie(), kMovieMessages, true);
    return;
  }
  if (start_log(logs, screen.movie(), kMovieMessages, name)) screen.start_movie_clock();
}

void command_record(Logs& logs, std::string_view argument) {
  const char* name = skip_space_chars(argument.data());
  if (!*name) {
    end_log(logs, logs.screen().record(), kRecordMessages, false);
    return;
  }
  start_log(logs, logs.screen().record(), kRecordMessages, name);
}

}  // namespace zelbar
