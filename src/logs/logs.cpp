#include "logs/logs.h"

#include "engine/engine.h"

namespace zelbar {

void finish_logs(Engine& engine) { engine.logs().screen().finish(); }

std::string map_text(Engine& engine) { return engine.logs().automap().map_text(); }

std::int32_t delay_buffer_size(Engine& engine) { return engine.logs().screen().buffer_size(); }

void set_buffer_size(Engine& engine, std::int32_t size) { engine.logs().screen().set_buffer_size(size); }

std::string typed_line_as_typed(std::string_view text) {
  if (!text.empty() && text.front() == '#') return std::string(text);
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    line += text[i];
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') ++i;
  }
  return line;
}

void record_typed_line(Engine& engine, const char* text) {
  ScreenLogs& logs = engine.logs().screen();
  if (logs.record().is_open()) logs.record_line(typed_line_as_typed(text));
}

}  // namespace zelbar
