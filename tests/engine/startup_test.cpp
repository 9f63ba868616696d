// Start-up: the definitions path and the start-up announcement.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/client_fixture.h"

namespace zelbar::testing {
namespace {

namespace fs = std::filesystem;

// Checks which path start-up picks for a definitions file, and that an offline start sends
// nothing. The path tests use a scratch directory and create files there or in the working
// directory between calls to resolve().
class DefinitionsPath : public ::testing::Test {
 protected:
  DefinitionsPath() : dir(fs::path(::testing::TempDir()) / "zelbar_defs_dir") {
    fs::create_directories(dir);
    config.WendleDir = dir.string();  // no trailing slash: start-up adds it
    config.WendleConfig.clear();
  }
  // Also removes the file a test writes to the working directory, which would change later
  // results.
  ~DefinitionsPath() override {
    fs::remove_all(dir);
    std::remove("my.cfg");
  }
  // A new client per call picks up changes made to the configuration.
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

// The bare name wins only when usable here and absent from the directory; a name with a slash is
// kept.
TEST_F(DefinitionsPath, JoinsTheDirectoryUnlessOnlyTheBareNameIsUsable) {
  EXPECT_EQ(resolve("my.cfg"), dir.string() + "/my.cfg");
  std::ofstream("my.cfg") << "#nop\n";  // usable here, not in the directory
  EXPECT_EQ(resolve("my.cfg"), "my.cfg");
  std::ofstream(dir / "my.cfg") << "#nop\n";
  EXPECT_EQ(resolve("my.cfg"), dir.string() + "/my.cfg");
  EXPECT_EQ(resolve("sub/my.cfg"), "sub/my.cfg");
  config.WendleDir.clear();
  EXPECT_EQ(resolve("my.cfg"), "my.cfg");
}

TEST(StartUp, OnlyAConnectedClientAnnouncesItself) {
  RecordingPlatform platform;
  RecordingConnection connection;
  Client offline(platform, test_session_config());
  offline.set_connection(&connection);
  offline.start(false);
  EXPECT_EQ(connection.sent(), "");
}

}  // namespace
}  // namespace zelbar::testing
