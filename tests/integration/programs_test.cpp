// Programs of the "!" forms that do not end: the client goes on answering
// typed lines meanwhile, ends the program after ProgramTimeout, and sooner
// when the user presses Ctrl+C.
#include <gtest/gtest.h>

#include <chrono>

#include "processes.h"
#include "pty_session.h"
#include "settings/session_config.h"
#include "settings/session_name.h"
#include "settings/session_settings.h"
#include "settings/session_store.h"

namespace zelbar::testing {
namespace {

// The stored "Default Settings" of the scratch directory, with this limit.
void store_program_timeout(const ScratchDir& dir, int seconds) {
  SessionStore store(dir.file("zelbar/sessions.sqlite3"));
  SessionSettings settings(store, default_session_config());
  SessionConfig config = settings.defaults();
  config.ProgramTimeout = seconds;
  ASSERT_TRUE(settings.save_session_settings(kDefaultSessionName, false, config));
}

TEST(Programs, APipedClientAnswersMeanwhileAndEndsTheProgramAfterItsTime) {
  ScratchDir dir;
  store_program_timeout(dir, 2);
  auto begun = std::chrono::steady_clock::now();
  CliRun run = run_cli(dir, {}, "#exe !(\"sleep 30; echo late\")\n#print answered\n");
  auto took = std::chrono::steady_clock::now() - begun;
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "answered\r\n"
            "#exe: program `sleep 30; echo late' ended: still running after 2 seconds.\r\n");
  EXPECT_LT(took, std::chrono::seconds(10));
}

TEST(Programs, OnATerminalCtrlCEndsTheProgramAtOnce) {
  ScratchDir dir;
  PtySession cli({ZELBAR_CLI, "--defs", ""}, {"XDG_CONFIG_HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.path()},
                 dir.file("cli.err"));
  ASSERT_TRUE(cli.started());
  for (int waited = 0; waited < 5000 && (cli.settings().c_lflag & ICANON); waited += 10) usleep(10000);
  cli.type("#exe !(\"sleep 30\")\r");
  cli.type("#print (6*7)\r");
  ASSERT_TRUE(cli.wait_for("42")) << cli.output();
  auto begun = std::chrono::steady_clock::now();
  cli.type("\x03");
  ASSERT_TRUE(cli.wait_for("#exe: program `sleep 30' ended: interrupted.", 5000)) << cli.output();
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(3));
  cli.type("#quit\r");
  EXPECT_EQ(cli.wait_exit(10000), 0) << cli.output();
}

}  // namespace
}  // namespace zelbar::testing
