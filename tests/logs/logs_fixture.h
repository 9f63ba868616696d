// A client whose screen output goes through a stand-in for the terminal that
// hands displayed text to the logs, with its own data directory.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "logs/logs.h"
#include "support/client_fixture.h"

namespace zelbar::testing {

// Displays like the terminal's plain text path: printable bytes are logged as
// characters; LF, VT and FF as line ends; other control bytes not at all.
class LoggingScreen : public ScreenSink {
 public:
  LoggingScreen(ScreenTextLog& log, RecordingScreen& recorder) : log_(log), recorder_(recorder) {}
  void terminal_flush(const unsigned char* bytes, std::size_t count) override {
    recorder_.terminal_flush(bytes, count);
    for (std::size_t i = 0; i < count; ++i) {
      unsigned char b = bytes[i];
      if (b == '\n' || b == '\v' || b == '\f')
        log_.log_screen_text(&b, 1, true);
      else if (b >= 0x20 && b != 0x7F)
        log_.log_screen_text(&b, 1, false);
    }
  }

 private:
  ScreenTextLog& log_;
  RecordingScreen& recorder_;
};

class LogsFixture : public ClientFixture {
 protected:
  LogsFixture()
      : dir(std::filesystem::path(::testing::TempDir()) /
            ("zelbar_logs_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        logging_screen(client->logs().screen(), screen_sink) {
    std::filesystem::remove_all(dir);
    client->config().WendleDir = dir.string() + "/";
    client->set_screen_sink(&logging_screen);
  }
  ~LogsFixture() override {
    client.reset();
    std::filesystem::remove_all(dir);
  }

  ScreenLogs& logs() { return client->logs().screen(); }
  Automap& map() { return client->logs().automap(); }
  // Shows the text as the engine would, and lets the terminal interpret it.
  void display(const std::string& text) {
    engine().screen_write(text);
    client->flush_screen();
  }
  std::string file(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

  std::filesystem::path dir;
  LoggingScreen logging_screen;
};

}  // namespace zelbar::testing
