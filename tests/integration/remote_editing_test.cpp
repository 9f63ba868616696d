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

// How the world offers its texts: through GMCP's MUME.Client when the
// client announces the module (the default), else with "~$#E" messages.
enum class Offer { Gmcp, Tilde };

std::string offer_name(const ::testing::TestParamInfo<Offer>& info) {
  return info.param == Offer::Gmcp ? "Gmcp" : "Tilde";
}

// Stores "Default Settings" with this editor (or pager), in the store
// zelbar-cli reads.
void configure(const ScratchDir& dir, Offer offer, const std::string& editor, const std::string& pager = "") {
  std::string home = dir.path();
  SessionStore store(session_store_path([&](const char* name) -> const char* {
    return std::string(name) == "XDG_CONFIG_HOME" ? home.c_str() : nullptr;
  }));
  SessionSettings settings(store, default_session_config());
  SessionConfig config = settings.defaults();
  config.WendleEditor = editor;
  config.WendlePager = pager;
  config.WendleTmp = dir.path();
  // The editor script writes Latin-1: the world is asked to keep to it.
  config.PreferUTF8 = 0;
  if (offer == Offer::Tilde) config.GmcpModules = "Core 1,Char 1";
  ASSERT_TRUE(settings.save_session_settings("Default Settings", false, config));
}

std::string editor_script(const ScratchDir& dir, const std::string& name, const std::string& body) {
  std::string path = dir.file(name);
  write_file(path, "#!/bin/sh\n" + body + "\n");
  chmod(path.c_str(), 0755);
  return path;
}

// Logs in, asks for a text, and quits once the answer had time to go.
CliRun offer_once(const ScratchDir& dir, const PracticeWorld& world, const char* request = "edit") {
  return run_cli(dir, {"127.0.0.1", std::to_string(world.port())},
                 std::string("sam\npw\n") + request + "\n#in q (2) quit\n");
}

class RemoteEditing : public ::testing::TestWithParam<Offer> {
 protected:
  // The answer went through GMCP exactly when the offer did.
  void expect_answer_path(const std::string& log, const char* gmcp_message) {
    bool by_gmcp = log.find(std::string(R"({"event": "gmcp", "message": ")") + gmcp_message) != std::string::npos;
    EXPECT_EQ(by_gmcp, GetParam() == Offer::Gmcp) << log;
  }
};

TEST_P(RemoteEditing, AnEditorThatChangesTheTextSendsItBack) {
  ScratchDir dir;
  // A Latin-1 letter in the edited text reaches the world as that letter.
  configure(dir, GetParam(), editor_script(dir, "editor.sh", "printf 'changed by the editor \\351\\n' > \"$1\""));
  PracticeWorld world(dir);
  ASSERT_NE(world.port(), 0);
  CliRun run = offer_once(dir, world);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("#completed session My note (42)"), std::string::npos) << run.out;
  ASSERT_TRUE(world.wait_for_log("\"disconnect\""));
  EXPECT_NE(world.log().find(R"({"event": "edit-text", "key": 42, "text": "changed by the editor \u00e9\n"})"),
            std::string::npos)
      << world.log();
  expect_answer_path(world.log(), "MUME.Client.Write");
  if (GetParam() == Offer::Gmcp) {
    EXPECT_NE(run.out.find("#edit session 42 written on the server"), std::string::npos) << run.out;
  }
}

TEST_P(RemoteEditing, AnEditorThatChangesNothingCancels) {
  ScratchDir dir;
  configure(dir, GetParam(), editor_script(dir, "editor.sh", "exit 0"));
  PracticeWorld world(dir);
  ASSERT_NE(world.port(), 0);
  CliRun run = offer_once(dir, world);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("#cancelled session My note (42)"), std::string::npos) << run.out;
  ASSERT_TRUE(world.wait_for_log("\"disconnect\""));
  EXPECT_NE(world.log().find(R"({"event": "edit-cancel", "key": 42})"), std::string::npos) << world.log();
  EXPECT_EQ(world.log().find("edit-text"), std::string::npos) << world.log();
  expect_answer_path(world.log(), "MUME.Client.CancelEdit");
}

TEST_P(RemoteEditing, AViewOpensThePagerAndIsNotAnswered) {
  ScratchDir dir;
  std::string seen = dir.file("seen.txt");
  configure(dir, GetParam(), "", editor_script(dir, "pager.sh", "cp \"$1\" " + seen));
  PracticeWorld world(dir);
  ASSERT_NE(world.port(), 0);
  CliRun run = offer_once(dir, world, "view");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(read_file(seen), "No notices today.\nCome back later.\n");
  EXPECT_EQ(run.out.find("No notices today"), std::string::npos) << run.out;
  ASSERT_TRUE(world.wait_for_log("\"disconnect\""));
  EXPECT_EQ(world.log().find("MUME.Client.CancelEdit"), std::string::npos) << world.log();
  EXPECT_EQ(world.log().find("edit-cancel"), std::string::npos) << world.log();
}

INSTANTIATE_TEST_SUITE_P(Offers, RemoteEditing, ::testing::Values(Offer::Gmcp, Offer::Tilde), offer_name);

// The client once waited for ever, at its end, for an editor that ignores
// SIGTERM; now the editor gets SIGKILL after two seconds.
TEST(EditorAtExit, AnEditorThatIgnoresTermIsGoneSoonAfterTheClientEnds) {
  ScratchDir dir;
  const std::string pid_file = dir.file("editor.pid");
  configure(dir, Offer::Tilde, editor_script(dir, "editor.sh",
                                      "trap '' TERM; echo $$ > " + pid_file + "; while :; do sleep 0.05; done"));
  PracticeWorld world(dir);
  ASSERT_NE(world.port(), 0);
  const auto started = std::chrono::steady_clock::now();
  CliRun run = offer_once(dir, world);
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
