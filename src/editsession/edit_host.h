// What remote editing needs from the client around it: where its messages
// go, the server to answer, and a way to run the actions of "#identify".
// The client implements it over its engine; tests may implement it alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelbar {

class EditHost {
 public:
  virtual ~EditHost() = default;
  virtual void screen_print(const char* text) = 0;
  virtual void print_message(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
  // A message that arrives between server lines: the input line is taken
  // off first and, unless "#option +compact", a line end comes before it.
  virtual void show_between_server_lines(std::string_view text) = 0;
  // A request from the server arrived: the next prompt is shown again.
  virtual void server_request_arrived() = 0;
  virtual void send_to_server(std::string_view bytes) = 0;
  // The answers to a session the server opened through GMCP (MUME.Client):
  // the edited text, or a cancellation.
  virtual void send_gmcp_write(std::uint32_t id, std::string_view text) = 0;
  virtual void send_gmcp_cancel(std::uint32_t id) = 0;
  // Runs an action as a command line, its errors cleared first.
  virtual void run_action(const std::string& action) = 0;
};

}  // namespace zelbar
