#include "platform/posix_services.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>
#include <thread>

namespace zelbar {
namespace {

TEST(PollLoop, RunsWorkPostedFromAnotherThread) {
  PollLoop loop;
  std::atomic<int> ran{0};
  std::thread other([&] { loop.post([&] { ran = 1; }); });
  other.join();
  for (int i = 0; i < 10 && ran == 0; ++i) loop.run_once(100);
  EXPECT_EQ(ran, 1);
}

TEST(PollLoop, ReportsReadableDescriptorsUntilUnwatched) {
  PollLoop loop;
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  int calls = 0;
  loop.watch(pair[0], kSocketRead, [&](unsigned events) {
    EXPECT_TRUE(events & kSocketRead);
    ++calls;
    char buf[8];
    ASSERT_GT(read(pair[0], buf, sizeof buf), 0);
  });
  ASSERT_EQ(write(pair[1], "x", 1), 1);
  loop.run_once(1000);
  EXPECT_EQ(calls, 1);
  loop.unwatch(pair[0]);
  ASSERT_EQ(write(pair[1], "y", 1), 1);
  loop.run_once(10);
  EXPECT_EQ(calls, 1);
  close(pair[0]);
  close(pair[1]);
}

TEST(ProgramRunner, ReportsTheEndOfAProgramThroughThePostedWork) {
  PollLoop loop;
  ProgramRunner runner([&](std::function<void()> work) { loop.post(std::move(work)); });
  std::string error;
  bool ended = false;
  ProgramId id = runner.start({"true"}, error, [&] { ended = true; });
  ASSERT_NE(id, 0) << error;
  for (int i = 0; i < 50 && !ended; ++i) loop.run_once(100);
  EXPECT_TRUE(ended);
}

TEST(ProgramRunner, AProgramThatCannotStartGivesTheSystemText) {
  ProgramRunner runner([](std::function<void()> work) { work(); });
  std::string error;
  EXPECT_EQ(runner.start({"/nonexistent/editor", "file"}, error, [] {}), 0);
  EXPECT_EQ(error, "No such file or directory");
}

TEST(ProgramRunner, EndStopsALongRunningProgram) {
  PollLoop loop;
  ProgramRunner runner([&](std::function<void()> work) { loop.post(std::move(work)); });
  std::string error;
  bool ended = false;
  ProgramId id = runner.start({"sleep", "30"}, error, [&] { ended = true; });
  ASSERT_NE(id, 0) << error;
  runner.end(id);
  for (int i = 0; i < 50 && !ended; ++i) loop.run_once(100);
  EXPECT_TRUE(ended);
}

// A watcher once detached itself and posted the exit after unlocking, so the
// runner's destructor could return while that post still ran (a data race
// ThreadSanitizer saw about one round in seven).
TEST(ProgramRunner, DestroyedWhileProgramsStartAndEndPostsNothingAfterwards) {
  std::size_t posts = 0;
  for (int round = 0; round < 40; ++round) {
    // What the posts touch, as the main loop would be: it outlives the
    // runner, and is read as soon as the runner is gone.
    std::vector<int> posted;
    {
      ProgramRunner runner([&](std::function<void()> work) {
        posted.push_back(round);
        work();
      });
      std::string error;
      for (int i = 0; i < 3; ++i) ASSERT_NE(runner.start({"true"}, error, [] {}), 0) << error;
      ::usleep(static_cast<useconds_t>(round % 4) * 500);
      ASSERT_NE(runner.start({"sleep", "5"}, error, [] {}), 0) << error;
    }
    posts += posted.size();
    posted.clear();
    posted.shrink_to_fit();
  }
  EXPECT_GT(posts, 0u);
}

// The runner's end waits for its programs; one that ignores SIGTERM is
// killed after the bound, and its pid is gone when the destructor returns.
TEST(ProgramRunner, AProgramThatIgnoresTermIsKilledWhenTheRunnerEnds) {
  const std::string pid_file = ::testing::TempDir() + "zelbar_runner_" + std::to_string(getpid());
  std::remove(pid_file.c_str());
  pid_t child = 0;
  const auto started = std::chrono::steady_clock::now();
  {
    ProgramRunner runner([](std::function<void()> work) { work(); });
    std::string error;
    const std::string script = "trap '' TERM; echo $$ > " + pid_file + ".tmp; mv " + pid_file + ".tmp " + pid_file +
                               "; while :; do sleep 0.05; done";
    ASSERT_NE(runner.start({"sh", "-c", script}, error, [] {}), 0) << error;
    for (int i = 0; i < 200 && child == 0; ++i) {
      std::ifstream(pid_file) >> child;
      if (child == 0) ::usleep(10000);
    }
    ASSERT_NE(child, 0) << "the program did not start";
  }
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(::kill(child, 0), -1);
  EXPECT_EQ(errno, ESRCH);
  EXPECT_GE(waited, ProgramRunner::kKillAfter);
  EXPECT_LT(waited, std::chrono::seconds(3));
  std::remove(pid_file.c_str());
}

}  // namespace
}  // namespace zelbar
