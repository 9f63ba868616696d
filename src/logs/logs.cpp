#include "logs/logs.h"

#include "engine/engine.h"

namespace zelbar {

void finish_logs(Logs& logs) { logs.screen().finish(); }

std::string map_text(Logs& logs) { return logs.automap().map_text(); }

std::int32_t delay_buffer_size(Logs& logs) { return logs.screen().buffer_size(); }

void set_buffer_size(Logs& logs, std::int32_t size) { logs.screen().set_buffer_size(size); }

namespace {

// How many backslashes the user typed for a run of `doubled` of them in the
// text handed to run_typed_line: a run at the start of the line, or one
// followed by the separator, kept one of its backslashes single.
std::size_t typed_run_length(std::size_t doubled, bool at_start, bool before_separator) {
  if (at_start && before_separator) return doubled == 1 ? 1 : (doubled + 2) / 2;
  if (at_start || before_separator) return (doubled + 1) / 2;
  return doubled / 2;
}

}  // namespace

std::string typed_line_as_typed(std::string_view text, char separator) {
  if (text.empty() || text.front() == '#') return std::string(text);
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '\\') {
      line += text[i++];
      continue;
    }
    std::size_t end = text.find_first_not_of('\\', i);
    if (end == std::string_view::npos) end = text.size();
    bool before_separator = end < text.size() && text[end] == separator;
    line.append(typed_run_length(end - i, i == 0, before_separator), '\\');
    i = end;
  }
  return line;
}

void record_typed_line(Logs& logs, const char* text) {
  Engine& engine = logs.engine();
  ScreenLogs& screen = logs.screen();
  if (screen.record().is_open()) screen.record_line(typed_line_as_typed(text, engine.separator()));
}

}  // namespace zelbar
