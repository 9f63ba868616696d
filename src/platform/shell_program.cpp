/*
 * Starts a shell command with its output in a pipe and later collects it. The caller reads
 * program.output between the two calls, and finish_shell_program then closes the pipe and reaps
 * the shell. Both calls share the ShellProgram, which is reset to -1 values once the program is
 * reaped or fails to start.
 */
#include "platform/shell_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/posix_services.h"

extern char** environ;

namespace zelbar {

namespace {

// Waits until the program has ended or the deadline has passed.
bool reaped_by(pid_t pid, std::int64_t deadline) {
  for (;;) {
    int status = 0;
    // A negative deadline blocks in waitpid; otherwise this polls about every 10 ms, so a 1000 ms
    // grace takes at most some 100 rounds.
    pid_t done = waitpid(pid, &status, deadline < 0 ? 0 : WNOHANG);
    // An error other than EINTR, such as ECHILD, counts as ended, since there is nothing left to
    // wait for.
    if (done == pid || (done < 0 && errno != EINTR)) return true;
    if (deadline >= 0 && posix_tick_milliseconds() >= deadline) return false;
    if (deadline >= 0) usleep(10000);
  }
}

}  // namespace

bool start_shell_program(const char* command, ShellProgram& program, std::string& reason) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  // Group 0 makes the child's own pid its group id, which lets finish_shell_program signal -pid.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  char sh[] = "/bin/sh", dash_c[] = "-c";
  char* argv[] = {sh, dash_c, const_cast<char*>(command), nullptr};
  int rc = posix_spawn(&program.pid, "/bin/sh", &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must go, or the reader would never see end of file.
  close(fds[1]);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (rc != 0) {
    close(fds[0]);
    reason = std::strerror(rc);
    program = ShellProgram{};
    return false;
  }
  program.output = fds[0];
  return true;
}

bool finish_shell_program(ShellProgram& program, std::int64_t deadline) {
  // Closed before waiting: a program blocked on a full pipe then gets SIGPIPE or a write error
  // instead of hanging.
  if (program.output >= 0) close(program.output);
  bool ended = false;
  if (program.pid > 0 && !reaped_by(program.pid, deadline)) {
    ended = true;
    kill(-program.pid, SIGTERM);
    // One that does not end when asked is killed.
    if (!reaped_by(program.pid, posix_tick_milliseconds() + 1000)) {
      kill(-program.pid, SIGKILL);
      reaped_by(program.pid, -1);
    }
  }
  program = ShellProgram{};
  return ended;
}

}  // namespace zelbar
