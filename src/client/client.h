// Client: one running client. It owns the settings, the engine and the
// layers above it (the input line, the logs and automap, the edit sessions),
// wires them together and joins their work to the engine's; a test creates
// as many as it likes.
#pragma once

#include <string>
#include <string_view>

#include "client/gmcp_session.h"
#include "editsession/edit_sessions.h"
#include "engine/engine.h"
#include "input/user_input.h"
#include "logs/logs.h"
#include "platform/platform.h"
#include "settings/session_config.h"

namespace zelbar {

class Client final : private EngineHooks, private EditHost {
 public:
  Client(Platform& platform, SessionConfig config);
  ~Client() override;
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  Engine& engine() { return engine_; }
  UserInput& input() { return input_; }
  Logs& logs() { return logs_; }
  EditSessions& edit_sessions() { return edit_sessions_; }
  GmcpSession& gmcp() { return gmcp_; }
  SessionConfig& config() { return config_; }
  Platform& platform() { return platform_; }

  // Where the engine's screen output goes.
  void set_screen_sink(ScreenSink* sink) { engine_.set_screen_sink(sink); }
  void set_connection(ConnectionBackend* connection) { engine_.set_connection(connection); }

  // Runs the engine's start-up; a client without a connection does not
  // announce itself to the server.
  void start(bool connected);
  // Runs a line as typed: its backslashes doubled as Enter does, nothing more.
  void type_line(std::string_view line);
  // A whole submitted line without its echo: run, entered in the history,
  // the prompt shown again.
  void submit_line(std::string_view line);
  // A block of bytes from the server, then the flush that ends a block.
  void receive(std::string_view bytes);
  // The front end's timer tick: runs the delayed labels that are due, ends
  // the programs past their time limit.
  void tick();
  // Hands everything written so far to the screen sink.
  void flush_screen() { engine_.terminal_flush(); }

 private:
  void bind_commands();

  // EngineHooks
  void load_default_bindings() override;
  bool load_definitions() override;
  void finish_logs() override;
  void save_definitions() override;
  bool try_speedwalk(std::string_view word, bool silent) override;
  void record_typed_line(const char* text) override;
  std::int32_t delay_buffer_size() override;
  void set_delay_buffer_size(std::int32_t size) override;
  std::string map_text() override;
  std::string gmcp_value(std::string_view path, bool& number) override { return gmcp_.value(path, number); }
  void set_input_highlighting(std::string on, std::string off) override;

  // EditHost
  void screen_print(const char* text) override { engine_.screen_print(text); }
  void print_message(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  void show_between_server_lines(std::string_view text) override;
  void server_request_arrived() override { engine_.set_prompt_status(1); }
  void send_to_server(std::string_view bytes) override;
  void send_gmcp_write(std::uint32_t id, std::string_view text) override { gmcp_.send_write(id, text); }
  void send_gmcp_cancel(std::uint32_t id) override { gmcp_.send_cancel(id); }
  void run_action(const std::string& action) override;

  Platform& platform_;
  SessionConfig config_;
  Engine engine_;
  UserInput input_{engine_};
  Logs logs_{engine_};
  EditSessions edit_sessions_{*this, platform_, config_};
  GmcpSession gmcp_{engine_, edit_sessions_, logs_};
};

}  // namespace zelbar
