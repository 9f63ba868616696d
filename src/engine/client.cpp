#include "engine/client.h"

#include <string>

#include "engine/delayed_labels.h"
#include "engine/parser.h"
#include "engine/server_text.h"
#include "input/history.h"
#include "input/local_discipline.h"
#include "logs/logs.h"

namespace zelbar {

Client::Client(Platform& platform, SessionConfig config)
    : platform_(platform), config_(std::move(config)), engine_(platform_, config_) {}

void Client::start(bool connected) {
  engine_.set_announce_to_server(connected);
  engine_.engine_start();
}

void Client::type_line(std::string_view line) {
  std::string text = double_typed_backslashes(line, engine_.separator());
  run_typed_line(engine_, text.data(), line);
}

// A line from a source other than the keyboard (zelbar-cli's piped input)
// takes the whole Enter path, history and prompt included, without its echo.
void Client::submit_line(std::string_view line) {
  if (line.empty()) {
    record_typed_line(engine_, "");
    engine_.connection().send("\n", 1);
    return;
  }
  std::string text = double_typed_backslashes(line, engine_.separator());
  std::string for_history = text;
  engine_.prompt_status() = 1;
  run_typed_line(engine_, text.data(), line);
  history_enter(engine_, for_history);
  show_prompt(engine_);
}

void Client::tick() { fire_due_labels(engine_); }

void Client::receive(std::string_view bytes) {
  engine_.engine_receive(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  engine_.flush_received(true);
}

}  // namespace zelbar
