// The fixture every engine test uses: a client on a recording platform, a
// recording connection and a screen that keeps every byte written to it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/client.h"
#include "support/recording_platform.h"

namespace zelbar::testing {

// Keeps every byte the engine sends, one entry per send call.
class RecordingConnection : public ConnectionBackend {
 public:
  std::optional<std::string> init(const std::string& host, int, std::string& canonical) override {
    canonical = host;
    return std::nullopt;
  }
  void send(const char* bytes, int count) override { sends.emplace_back(bytes, static_cast<std::size_t>(count)); }
  void size() override { ++size_reports; }
  void special(int code) override { specials.push_back(code); }

  // Everything sent, joined.
  std::string sent() const;

  std::vector<std::string> sends;
  std::vector<int> specials;
  int size_reports = 0;
};

// Keeps every byte flushed to the screen.
class RecordingScreen : public ScreenSink {
 public:
  void terminal_flush(const unsigned char* bytes, std::size_t count) override {
    text.append(reinterpret_cast<const char*>(bytes), count);
    ++flushes;
  }
  std::string text;
  int flushes = 0;
};

// Counts the engine's calls to hide and show the input line.
class RecordingInputHooks : public InputLineHooks {
 public:
  void hide_input_line() override { ++hides; }
  void show_input_line() override { ++shows; }
  void offer_line(std::string_view line) override { offered.emplace_back(line); }
  int hides = 0;
  int shows = 0;
  std::vector<std::string> offered;
};

// Settings for tests: no definitions file, no wait for unfinished lines,
// everything else at its default.
SessionConfig test_session_config();

class ClientFixture : public ::testing::Test {
 protected:
  ClientFixture();

  // Runs a line as the user would type it (Enter included).
  void type(std::string_view line) { client->type_line(line); }
  // Feeds a block of server text.
  void receive(std::string_view bytes) { client->receive(bytes); }
  // Everything written to the screen since the last call, and clears it.
  std::string screen();
  // Everything sent to the connection since the last call, and clears it.
  std::string sent();
  Engine& engine() { return client->engine(); }
  UserInput& input() { return client->input(); }
  Logs& logs() { return client->logs(); }
  EditSessions& edit_sessions() { return client->edit_sessions(); }
  // Replaces the client's input line by a recorder of the engine's calls.
  RecordingInputHooks& record_input_hooks();

  RecordingPlatform platform;
  RecordingConnection connection;
  RecordingScreen screen_sink;
  RecordingInputHooks input_hooks;
  std::unique_ptr<Client> client;
};

}  // namespace zelbar::testing
