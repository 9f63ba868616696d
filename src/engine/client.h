// Client: one running client. It owns the settings, the engine and what the
// engine talks to, and wires them together; a test creates as many as it likes.
#pragma once

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "platform/platform.h"
#include "settings/session_config.h"

namespace zelbar {

class Client {
 public:
  Client(Platform& platform, SessionConfig config);
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  Engine& engine() { return engine_; }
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
  // The front end's timer tick: runs the delayed labels that are due.
  void tick();
  // Hands everything written so far to the screen sink.
  void flush_screen() { engine_.terminal_flush(); }

 private:
  Platform& platform_;
  SessionConfig config_;
  Engine engine_;
};


}  // namespace zelbar
