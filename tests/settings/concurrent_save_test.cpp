// Two processes saving different sessions at the same moment, into a store
// that neither has created yet: both keep their values, and the initial
// session is created once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "settings/session_settings.h"
#include "settings_fixtures.h"

namespace zelbar {
namespace {

constexpr int kSavesPerProcess = 25;

SessionConfig config_for(int process, int round) {
  SessionConfig config = testing::test_defaults();
  config.HostName = "host" + std::to_string(process) + ".example.org";
  config.PortNumber = 1000 * process + round;
  config.WinTitle = "process " + std::to_string(process);
  return config;
}

// Runs in the child: waits for the start signal, then saves repeatedly.
[[noreturn]] void save_in_child(const std::string& path, int process, int start_fd) {
  char go = 0;
  bool ok = read(start_fd, &go, 1) == 1;
  SessionStore store(path);
  SessionSettings settings(store, testing::test_defaults());
  for (int round = 1; ok && round <= kSavesPerProcess; ++round)
    ok = settings.save_session_settings("Session " + std::to_string(process), true,
                                        config_for(process, round));
  _exit(ok ? 0 : 1);
}

TEST(ConcurrentSave, TwoProcessesSavingDifferentSessionsBothKeepTheirValues) {
  testing::TempDir dir;
  const std::string path = dir.file("config/zelbar/sessions.sqlite3");
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  pid_t children[2];
  for (int process = 1; process <= 2; ++process) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(start[1]);
      save_in_child(path, process, start[0]);
    }
    children[process - 1] = pid;
  }
  close(start[0]);
  ASSERT_EQ(write(start[1], "gg", 2), 2);  // both start at once
  close(start[1]);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }

  SessionStore store(path);
  SessionSettings settings(store, testing::test_defaults());
  for (int process = 1; process <= 2; ++process) {
    SessionConfig loaded;
    ASSERT_TRUE(settings.load_session_settings("Session " + std::to_string(process), loaded));
    EXPECT_EQ(loaded, config_for(process, kSavesPerProcess));
  }
  EXPECT_EQ(store.enumerate_sessions(), (std::vector<std::string>{"MUME", "Session 1", "Session 2"}));
  EXPECT_EQ(testing::run_sql(path, "SELECT 1"), "");
  const std::string rows = testing::dump_rows(path);
  EXPECT_NE(rows.find("MUME|Present|number|1\n"), std::string::npos);
}

}  // namespace
}  // namespace zelbar
