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
  void open(const std::string&, int) override {}
  void close() override {}
  void tick() override {}
  NetStatistics statistics() const override { return statistics_shown; }
  std::string peer_fingerprint() const override { return {}; }
  void send(const char* bytes, int count) override { sends.emplace_back(bytes, static_cast<std::size_t>(count)); }
  void size() override { ++size_reports; }
  void special(int code) override { specials.push_back(code); }
  // Refuses like a connection without GMCP, keeping what was asked: "NAME BODY\n".
  bool send_gmcp(std::string_view name, std::string_view body) override {
    gmcp_sent += std::string(name) + " " + std::string(body) + "\n";
    return false;
  }

  // Everything sent, joined.
  std::string sent() const;

  std::vector<std::string> sends;
  std::vector<int> specials;
  std::string gmcp_sent;
  int size_reports = 0;
  NetStatistics statistics_shown;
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

// Settings for tests: no definitions file, typed text in no colour of its
// own, everything else at its default.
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
  // Lets the programs of the "!" forms run to their end (at most 10 s), as
  // the loop would.
  void finish_programs();
  // Replaces the client's input line by a recorder of the engine's calls.
  RecordingInputHooks& record_input_hooks();

  RecordingPlatform platform;
  RecordingConnection connection;
  RecordingScreen screen_sink;
  RecordingInputHooks input_hooks;
  std::unique_ptr<Client> client;
};

}  // namespace zelbar::testing
