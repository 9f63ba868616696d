#include "platform/posix_services.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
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

}  // namespace
}  // namespace zelbar
