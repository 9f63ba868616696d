// Start-up: the definitions path and the start-up announcement.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "settings/scrollback_limit.h"
#include "support/client_fixture.h"

namespace zelbar::testing {
namespace {

namespace fs = std::filesystem;

// Starts clients on a recording platform and checks what the start leaves behind: the definitions
// path, what is sent to a connection, and the scrollback kept. The path tests use real files, in a
// temporary directory and in the working directory. Each resolve() builds a new client from the
// current config, so a change to the files or to config counts from the next call.
class DefinitionsPath : public ::testing::Test {
 protected:
  DefinitionsPath() : dir(fs::path(::testing::TempDir()) / "zelbar_defs_dir") {
    fs::create_directories(dir);
    config.WendleDir = dir.string();  // no trailing slash: start-up adds it
    config.WendleConfig.clear();
  }
  ~DefinitionsPath() override {
    fs::remove_all(dir);
    std::remove("my.cfg");
  }
  // The start has to come first, as it completes the directory that the name is joined to. The
  // path is returned as a string of its own because the client ends with this call.
  std::string resolve(const std::string& name) {
    Client client(platform, config);
    client.start(false);
    client.engine().resolve_definitions_path(name);
    return client.engine().definitions_path();
  }
  RecordingPlatform platform;
  fs::path dir;
  SessionConfig config = test_session_config();
};

TEST_F(DefinitionsPath, JoinsTheDirectoryUnlessOnlyTheBareNameIsUsable) {
  EXPECT_EQ(resolve("my.cfg"), dir.string() + "/my.cfg");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // next resolve().
  std::ofstream("my.cfg") << "#nop\n";  // usable here, not in the directory
  EXPECT_EQ(resolve("my.cfg"), "my.cfg");
  std::ofstream(dir / "my.cfg") << "#nop\n";
  EXPECT_EQ(resolve("my.cfg"), dir.string() + "/my.cfg");
  // A name with a directory part is taken as it stands, though no such file exists.
  EXPECT_EQ(resolve("sub/my.cfg"), "sub/my.cfg");
  config.WendleDir.clear();
  EXPECT_EQ(resolve("my.cfg"), "my.cfg");
}

TEST(StartUp, OnlyAConnectedClientAnnouncesItself) {
  RecordingPlatform platform;
  RecordingConnection connection;
  Client offline(platform, test_session_config());
  // Attached before the start, so that an announcement would be recorded.
  offline.set_connection(&connection);
  offline.start(false);
  EXPECT_EQ(connection.sent(), "");
}

// A stored ScrollbackLines the session's terminal cannot hold is said once
// on the screen and lowered to the largest that fits; one that fits is
// kept without a word.
TEST(StartUp, AStoredScrollbackTooLargeForTheTerminalIsSaidAndLowered) {
  struct Case {
    int lines;
    int columns;
    int kept;  // ScrollbackLines after the start
  };
  // The limit itself still fits and is kept. It depends on the width: 1000000 lines fit at 80
  // columns but not at 200.
  const Case cases[] = {
      {10000, 80, 10000},
      {1000000, 80, 1000000},
      {most_scrollback_lines(24, 80), 80, most_scrollback_lines(24, 80)},
      {2000000, 80, most_scrollback_lines(24, 80)},
      {1000000, 200, most_scrollback_lines(24, 200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines at " + std::to_string(c.columns) + " columns");
    RecordingPlatform platform;
    RecordingScreen screen;
    SessionConfig config = test_session_config();
    config.TermHeight = 24;
    config.TermWidth = c.columns;
    config.ScrollbackLines = c.lines;
    Client client(platform, config);
    client.set_screen_sink(&screen);
    client.start(false);
    client.flush_screen();
    EXPECT_EQ(client.config().ScrollbackLines, c.kept);
    const bool lowered = c.kept != c.lines;
    const std::string message = "#" + std::to_string(c.lines) + " lines of scrollback";
    const std::size_t said = screen.text.find(message);
    EXPECT_EQ(said != std::string::npos, lowered) << screen.text;
    // Here the message was not found, so there is no position from which to search for a second
    // one.
    if (!lowered) continue;
    EXPECT_EQ(screen.text.find(message, said + 1), std::string::npos) << "said once: " << screen.text;
    EXPECT_NE(screen.text.find("keeps " + std::to_string(c.kept) + " lines"), std::string::npos) << screen.text;
  }
}

}  // namespace
}  // namespace zelbar::testing
