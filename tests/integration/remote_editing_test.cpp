// Remote editing end to end: the practice world offers a text, zelbar-cli
// starts the configured editor on it, and the world hears the answer.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "processes.h"
#include "settings/session_settings.h"
#include "settings/session_store.h"
#include "settings/settings_locations.h"

namespace zelbar::testing {
namespace {

// Stores "Default Settings" with this editor, in the store zelbar-cli reads.
void configure_editor(const ScratchDir& dir, const std::string& editor) {
  std::string home = dir.path();
  SessionStore store(session_store_path([&](const char* name) -> const char* {
    return std::string(name) == "XDG_CONFIG_HOME" ? home.c_str() : nullptr;
  }));
  SessionSettings settings(store, default_session_config());
  SessionConfig config = settings.defaults();
  config.WendleEditor = editor;
  config.WendleTmp = dir.path();
  ASSERT_TRUE(settings.save_session_settings("Default Settings", false, config));
}

std::string editor_script(const ScratchDir& dir, const std::string& name, const std::string& body) {
  std::string path = dir.file(name);
  write_file(path, "#!/bin/sh\n" + body + "\n");
  chmod(path.c_str(), 0755);
  return path;
}

// Logs in, asks for a text to edit, and quits once the answer had time to go.
CliRun edit_once(const ScratchDir& dir, const PracticeWorld& world) {
  return run_cli(dir, {"127.0.0.1", std::to_string(world.port())}, "sam\npw\nedit\n#in q (2) quit\n");
}

TEST(RemoteEditing, AnEditorThatChangesTheTextSendsItBack) {
  ScratchDir dir;
  configure_editor(dir, editor_script(dir, "editor.sh", "printf 'changed by the editor\\n' > \"$1\""));
  PracticeWorld world(dir);
  ASSERT_NE(world.port(), 0);
  CliRun run = edit_once(dir, world);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("#completed session My note (42)"), std::string::npos) << run.out;
  ASSERT_TRUE(world.wait_for_log("\"disconnect\""));
  EXPECT_NE(world.log().find(R"({"event": "edit-text", "key": 42, "text": "changed by the editor\n"})"),
            std::string::npos)
      << world.log();
}

TEST(RemoteEditing, AnEditorThatChangesNothingCancels) {
  ScratchDir dir;
  configure_editor(dir, editor_script(dir, "editor.sh", "exit 0"));
  PracticeWorld world(dir);
  ASSERT_NE(world.port(), 0);
  CliRun run = edit_once(dir, world);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("#cancelled session My note (42)"), std::string::npos) << run.out;
  ASSERT_TRUE(world.wait_for_log("\"disconnect\""));
  EXPECT_NE(world.log().find(R"({"event": "edit-cancel", "key": 42})"), std::string::npos) << world.log();
  EXPECT_EQ(world.log().find("edit-text"), std::string::npos) << world.log();
}

// The client once waited for ever, at its end, for an editor that ignores
// SIGTERM; now the editor gets SIGKILL after two seconds.
TEST(RemoteEditing, AnEditorThatIgnoresTermIsGoneSoonAfterTheClientEnds) {
  ScratchDir dir;
  const std::string pid_file = dir.file("editor.pid");
  configure_editor(dir, editor_script(dir, "editor.sh",
                                      "trap '' TERM; echo $$ > " + pid_file + "; while :; do sleep 0.05; done"));
  PracticeWorld world(dir);
  ASSERT_NE(world.port(), 0);
  const auto started = std::chrono::steady_clock::now();
  CliRun run = edit_once(dir, world);
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(run.status, 0) << run.err;
  const pid_t editor = static_cast<pid_t>(std::atoi(read_file(pid_file).c_str()));
  ASSERT_GT(editor, 0) << "the editor did not start";
  EXPECT_EQ(::kill(editor, 0), -1) << "the editor is still running";
  // The quit goes out two seconds after the start; three more at most.
  EXPECT_LT(took, std::chrono::seconds(6)) << run.out;
}

}  // namespace
}  // namespace zelbar::testing
