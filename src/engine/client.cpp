#include "engine/client.h"

#include <string>

#include "engine/delayed_labels.h"
#include "engine/parser.h"

namespace zelbar {

Client::Client(Platform& platform, SessionConfig config)
    : platform_(platform), config_(std::move(config)), engine_(platform_, config_) {}

void Client::start(bool connected) {
  engine_.set_announce_to_server(connected);
  engine_.engine_start();
}

std::string double_backslashes_of_typed_line(std::string_view line) {
  std::string text;
  text.reserve(line.size() * 2);
  bool command = !line.empty() && line[0] == '#';
  for (char c : line) {
    text += c;
    if (c == '\\' && !command) text += c;
  }
  return text;
}

void Client::type_line(std::string_view line) {
  std::string text = double_backslashes_of_typed_line(line);
  run_typed_line(engine_, text.data());
}

void Client::tick() { fire_due_labels(engine_); }

void Client::receive(std::string_view bytes) {
  engine_.engine_receive(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  engine_.flush_received(true);
}

}  // namespace zelbar
