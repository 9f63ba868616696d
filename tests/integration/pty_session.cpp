/*
 * Runs a program on a pseudo-terminal and plays the user at the other end. The constructor forks a
 * child whose terminal is the slave side, while type() and the reads work on the master side.
 * Output is gathered only while wait_for() or wait_exit() runs, and consumed_ marks how far
 * earlier waits have matched.
 */
#include "pty_session.h"

#include "processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>


namespace zelbar::testing {

PtySession::PtySession(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env,
                       const std::string& err_path) {
  // Without O_CLOEXEC the child would hold a copy of the master, and closing it in hang_up() would
  // not hang up the terminal.
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
  std::string slave_name = ptsname(master_);
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 24;
  ioctl(master_, TIOCSWINSZ, &size);

  // Built before the fork, so the child need not allocate memory between fork and exec.
  ExecVectors vectors(argv, extra_env);

  pid_ = fork();
  if (pid_ == 0) {
    // A process needs a new session without a terminal before TIOCSCTTY can give it this one.
    setsid();
    int slave = open(slave_name.c_str(), O_RDWR);
    if (slave < 0) _exit(126);
    ioctl(slave, TIOCSCTTY, 0);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    if (err >= 0) dup2(err, STDERR_FILENO);
    execve(vectors.args[0], vectors.args.data(), vectors.env.data());
    _exit(127);
  }
}

PtySession::~PtySession() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtySession::type(const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(master_, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void PtySession::read_available(int timeout_ms) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeout_ms) <= 0) return;
  char buffer[4096];
  ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) output_.append(buffer, static_cast<std::size_t>(n));
}

bool PtySession::wait_for(const std::string& text, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (true) {
    std::size_t found = output_.find(text, consumed_);
    if (found != std::string::npos) {
      // Moving past the match means that waiting for "42" twice needs two occurrences.
      consumed_ = found + text.size();
      return true;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    read_available(static_cast<int>(left.count()));
  }
}

void PtySession::terminate() {
  if (pid_ > 0 && !reaped_) kill(pid_, SIGTERM);
}

void PtySession::send_signal(int signal) {
  if (pid_ > 0 && !reaped_) kill(pid_, signal);
}

void PtySession::hang_up() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

int PtySession::wait_exit(int timeout_ms) {
  for (int waited = 0; waited < timeout_ms; waited += 10) {
    // Keeps draining the terminal, as a program blocked on writing to a full one would never exit.
    if (master_ >= 0) read_available(0);
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      reaped_ = true;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    usleep(10000);
  }
  // A timeout leaves the program running; the destructor kills it.
  return -1;
}

termios PtySession::settings() const {
  termios t{};
  tcgetattr(master_, &t);
  return t;
}

}  // namespace zelbar::testing
