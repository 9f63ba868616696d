/*
 * Provides clocks, the program's path, child processes and a poll-based main loop. ProgramRunner
 * gives each child a watcher thread, which waits for its end, reaps it and posts on_exit; mutex_
 * guards the running children and the finished watchers. PollLoop calls socket handlers and posted
 * work from run_once, and post wakes a sleeping poll through a pipe. The posted queue has a mutex;
 * the table of watches is used without one, so it belongs to the loop's thread.
 */
#include "platform/posix_services.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

extern char** environ;

namespace zelbar {

std::int64_t posix_now_seconds() { return static_cast<std::int64_t>(::time(nullptr)); }

std::int64_t posix_tick_milliseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

double posix_cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

std::string posix_program_path() {
  char path[PATH_MAX];
  // readlink adds no terminating null, so its result bounds the string.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  return std::string(path, static_cast<size_t>(n));
}

// --- ProgramRunner ---------------------------------------------------------------

ProgramRunner::ProgramRunner(Post post) : post_(std::move(post)) {}

// Ends the running children and waits until all are reaped, since the watchers use this object.
// Shell groups are killed at once; single programs get SIGTERM and have kKillAfter to finish
// before SIGKILL. Both waits release mutex_, which the watchers need to reap and erase their
// entries.
ProgramRunner::~ProgramRunner() {
  std::unique_lock<std::mutex> lock(mutex_);
  ending_ = true;
  for (auto& [id, program] : running_) {
    if (program.group)
      kill(-program.pid, SIGKILL);
    else
      kill(program.pid, SIGTERM);
  }
  if (!reaped_.wait_for(lock, kKillAfter, [this] { return running_.empty(); }))
    for (auto& [id, program] : running_) kill(program.group ? -program.pid : program.pid, SIGKILL);
  reaped_.wait(lock, [this] { return running_.empty(); });
  lock.unlock();
  join_finished();
}

// Joins watchers that have left running_, as destroying a joinable thread would end the process.
// The list is swapped out so that no lock is held while joining.
void ProgramRunner::join_finished() {
  std::vector<std::thread> finished;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finished.swap(finished_);
  }
  for (std::thread& watcher : finished) watcher.join();
}

ProgramId ProgramRunner::start(const std::vector<std::string>& argv, std::string& error,
                               std::function<void()> on_exit) {
  if (argv.empty() || argv[0].empty()) {
    error = "no program given";
    return 0;
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The program starts with no signal blocked, whatever this process blocks.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], nullptr, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) {
    error = std::strerror(rc);
    return 0;
  }
  return track(pid, false, std::move(on_exit));
}

ProgramId ProgramRunner::start_shell(const std::string& command, int& output, std::string& error,
                                     std::function<void()> on_exit) {
  int fds[2];
  // Close-on-exec keeps both ends out of the children; the copy that dup2 makes on standard output
  // does not inherit the flag.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return 0;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  // Its own process group, no signal blocked and every signal at its default.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  // Group 0 makes the child lead a new group numbered by its pid: for pid 4321, kill(-4321)
  // reaches the shell and the programs in its group.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::string sh = "/bin/sh", dash_c = "-c", text = command;
  char* args[] = {sh.data(), dash_c.data(), text.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, "/bin/sh", &actions, &attributes, args, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // While this copy of the write end stayed open, the reader would never see the end of the
  // output.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    error = std::strerror(rc);
    return 0;
  }
  output = fds[0];
  return track(pid, true, std::move(on_exit));
}

ProgramId ProgramRunner::track(int pid, bool group, std::function<void()> on_exit) {
  join_finished();
  std::lock_guard<std::mutex> lock(mutex_);
  ProgramId id = next_id_++;
  Running& entry = running_[id];
  entry.pid = pid;
  entry.group = group;
  // The watcher needs the lock first, so it finds its entry complete.
  entry.watcher = std::thread([this, id, pid, on_exit = std::move(on_exit)]() mutable {
    watch(id, pid, std::move(on_exit));
  });
  return id;
}

void ProgramRunner::watch(ProgramId id, int pid, std::function<void()> on_exit) {
  // Waits without reaping: the pid stays this program's until it is reaped
  // under the lock, so end() never signals a pid another process may reuse.
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  std::lock_guard<std::mutex> lock(mutex_);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  auto it = running_.find(id);
  // The watcher hands its own handle to finished_ because a thread cannot join itself;
  // join_finished does it later.
  finished_.push_back(std::move(it->second.watcher));
  running_.erase(it);
  reaped_.notify_all();
  // Posted under the lock: once the destructor holds it, no post is under way.
  if (!ending_) post_(std::move(on_exit));
}

void ProgramRunner::end(ProgramId program) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = running_.find(program);
  // Only asks, with SIGTERM: the entry stays until watch reaps the child. An id that has already
  // gone is ignored.
  if (it != running_.end()) kill(it->second.group ? -it->second.pid : it->second.pid, SIGTERM);
}

// --- PollLoop --------------------------------------------------------------------

PollLoop::PollLoop() {
  // Non-blocking ends let run_once drain the pipe to empty and keep post from stalling on a full
  // one. On failure poll skips the -1, and posted work waits for the next round.
  if (pipe2(wake_pipe_, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe_[0] = wake_pipe_[1] = -1;
}

PollLoop::~PollLoop() {
  for (int fd : wake_pipe_)
    if (fd >= 0) close(fd);
}

void PollLoop::watch(int fd, unsigned events, std::function<void(unsigned)> handler) {
  watches_[fd] = Watch{events, std::move(handler)};
}

void PollLoop::unwatch(int fd) { watches_.erase(fd); }

void PollLoop::post(std::function<void()> work) {
  {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    // Queued before the byte is written, so a loop woken by it finds the work.
    posted_.push_back(std::move(work));
  }
  if (wake_pipe_[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(wake_pipe_[1], &byte, 1);
  }
}

void PollLoop::run_posted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    // Swapped out so that work can call post without deadlock; what it adds runs in the next
    // round.
    work.swap(posted_);
  }
  for (auto& w : work) w();
}

bool PollLoop::run_once(int timeout_ms) {
  std::vector<pollfd> fds;
  fds.push_back({wake_pipe_[0], POLLIN, 0});
  for (const auto& [fd, w] : watches_) {
    short ev = 0;
    if (w.events & (kSocketRead | kSocketClose)) ev |= POLLIN;
    if (w.events & kSocketWrite) ev |= POLLOUT;
    if (w.events & kSocketUrgent) ev |= POLLPRI;
    fds.push_back({fd, ev, 0});
  }
  int n = poll(fds.data(), fds.size(), timeout_ms);
  if (n < 0) return errno == EINTR;
  // The pipe is emptied before run_posted: work posted in between leaves a byte behind and at
  // worst costs an empty round, whereas draining afterwards could swallow its wake-up.
  if (fds[0].revents & POLLIN) {
    char buf[64];
    while (read(wake_pipe_[0], buf, sizeof buf) > 0) {
    }
  }
  run_posted();
  for (size_t i = 1; i < fds.size(); ++i) {
    if (fds[i].revents == 0) continue;
    unsigned events = 0;
    // Hang-up and error arrive even when not asked for and are passed on as readable, so the
    // handler learns of them by reading.
    if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) events |= kSocketRead;
    if (fds[i].revents & POLLOUT) events |= kSocketWrite;
    if (fds[i].revents & POLLPRI) events |= kSocketUrgent;
    auto it = watches_.find(fds[i].fd);
    // A handler may unwatch others; look each one up again before calling.
    if (it != watches_.end()) {
      // A copy, because the handler may unwatch its own descriptor and so destroy the stored
      // function while it runs.
      auto handler = it->second.handler;
      handler(events);
    }
  }
  return true;
}

}  // namespace zelbar
