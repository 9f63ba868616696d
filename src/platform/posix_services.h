// POSIX stand-ins for the services a front end offers through Platform:
// the clocks, the program's own path, programs started with an argument
// vector and watched by a thread each, and a poll() loop for descriptors
// and work posted from other threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace zelbar {

std::int64_t posix_now_seconds();
std::int64_t posix_tick_milliseconds();
double posix_cpu_seconds();
std::string posix_program_path();

// Starts programs with posix_spawn and waits for each in its own thread.
// When a program ends, on_exit is handed to `post`, which must run it on the
// main loop. Destruction ends every program still running and joins the threads.
class ProgramRunner {
 public:
  // Called under the runner's lock: it queues the work for the main loop
  // (work run at once must not call the runner).
  using Post = std::function<void(std::function<void()>)>;
  // A program still running when the runner ends gets SIGTERM, and SIGKILL
  // when it has not ended after this long; a shell command (the user's own)
  // gets SIGKILL at once, with its whole group.
  static constexpr std::chrono::milliseconds kKillAfter{2000};
  explicit ProgramRunner(Post post);
  // Ends every program and waits for every watcher: no exit is posted
  // after it has returned.
  ~ProgramRunner();
  ProgramRunner(const ProgramRunner&) = delete;
  ProgramRunner& operator=(const ProgramRunner&) = delete;

  ProgramId start(const std::vector<std::string>& argv, std::string& error,
                  std::function<void()> on_exit);
  // The command through /bin/sh, its standard output into a pipe (see
  // Platform::start_shell_program).
  ProgramId start_shell(const std::string& command, int& output, std::string& error,
                        std::function<void()> on_exit);
  // Sends SIGTERM (to the whole group of a shell command); the exit is
  // still reported through on_exit.
  void end(ProgramId program);

 private:
  struct Running {
    int pid;
    bool group;
    std::thread watcher;
  };
  ProgramId track(int pid, bool group, std::function<void()> on_exit);
  void watch(ProgramId id, int pid, std::function<void()> on_exit);
  void join_finished();

  Post post_;
  std::mutex mutex_;
  std::condition_variable reaped_;
  // Programs not reaped yet: only these pids are ever signalled.
  std::map<ProgramId, Running> running_;
  // Watchers whose program was reaped, joined by the next start or the end.
  std::vector<std::thread> finished_;
  bool ending_ = false;
  ProgramId next_id_ = 1;
};

// A single-threaded event loop over poll(). post() may be called from any
// thread; everything else belongs to the loop's thread.
class PollLoop {
 public:
  PollLoop();
  ~PollLoop();
  PollLoop(const PollLoop&) = delete;
  PollLoop& operator=(const PollLoop&) = delete;

  void watch(int fd, unsigned events, std::function<void(unsigned)> handler);
  void unwatch(int fd);
  void post(std::function<void()> work);
  // Waits at most timeout_ms (negative: no limit) and dispatches what is ready.
  // Returns false when there was nothing to wait for and nothing was posted.
  bool run_once(int timeout_ms);
  bool has_watches() const { return !watches_.empty(); }

 private:
  void run_posted();
  struct Watch {
    unsigned events;
    std::function<void(unsigned)> handler;
  };
  std::map<int, Watch> watches_;
  std::mutex posted_mutex_;
  std::vector<std::function<void()>> posted_;
  int wake_pipe_[2] = {-1, -1};
};

}  // namespace zelbar
