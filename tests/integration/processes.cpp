/*
 * Starts the programs of a test as child processes, with their standard streams redirected to
 * files, and collects exit status and text. ChildProcess spawns in its constructor from the
 * vectors ExecVectors builds; running() reaps the child without blocking, and wait() polls it and
 * kills it at the time limit. run_cli and PracticeWorld build on this and exchange input, output,
 * log and port number through files in a ScratchDir, so that directory has to outlive the
 * processes using it.
 */
#include "processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

extern char** environ;

namespace zelbar::testing {

ScratchDir::ScratchDir() {
  std::string pattern = ::testing::TempDir() + "zelbar_it_XXXXXX";
  // mkdtemp writes the chosen name over the X's in place, so it needs the string's own buffer.
  char* made = mkdtemp(pattern.data());
  path_ = made ? made : ::testing::TempDir();
}

ScratchDir::~ScratchDir() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

std::string read_file(const std::string& path) {
  // A file that cannot be opened reads as an empty string, which lets callers poll for one that
  // does not exist yet.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

bool program_exists(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

ExecVectors::ExecVectors(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env)
    : arg_strings(argv) {
  // An extra entry replaces the inherited one of its name: the first of
  // two would be the one a program reads.
  auto overridden = [&](std::string_view entry) {
    // Whole names are compared: an extra "XDG_DATA_HOME=/tmp/x" replaces only the entry named
    // XDG_DATA_HOME, whatever its value.
    std::string_view name = entry.substr(0, entry.find('='));
    for (const std::string& extra : extra_env)
      if (std::string_view(extra).substr(0, extra.find('=')) == name) return true;
    return false;
  };
  for (char** e = environ; *e; ++e)
    if (!overridden(*e)) env_strings.emplace_back(*e);
  for (const std::string& extra : extra_env) env_strings.push_back(extra);
  // Pointers are taken only once both string vectors are complete, since growing a vector can move
  // its strings and leave earlier pointers dangling.
  for (std::string& a : arg_strings) args.push_back(a.data());
  args.push_back(nullptr);
  for (std::string& e : env_strings) env.push_back(e.data());
  env.push_back(nullptr);
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& out_path,
                           const std::string& err_path, const std::string& stdin_path,
                           const std::vector<std::string>& extra_env, bool keep_stdin_open) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipe_fds[2] = {-1, -1};
  if (keep_stdin_open) {
    // With O_CLOEXEC the child does not inherit the write end, which would keep it from ever
    // seeing end of input. The dup2 copy on its standard input does not carry the flag and stays
    // open.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO,
                                     stdin_path.empty() ? "/dev/null" : stdin_path.c_str(), O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ExecVectors vectors(argv, extra_env);
  if (posix_spawnp(&pid_, vectors.args[0], &actions, nullptr, vectors.args.data(), vectors.env.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (keep_stdin_open) {
    ::close(pipe_fds[0]);
    stdin_pipe_ = pipe_fds[1];
  }
}

void ChildProcess::send_signal(int signal) {
  // Once reaped, the pid may belong to another process, so it must not be signalled.
  if (pid_ > 0 && !reaped_) ::kill(pid_, signal);
}

ChildProcess::~ChildProcess() {
  close_stdin();
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

void ChildProcess::close_stdin() {
  if (stdin_pipe_ >= 0) ::close(stdin_pipe_);
  stdin_pipe_ = -1;
}

bool ChildProcess::running() {
  if (pid_ <= 0 || reaped_) return false;
  int status = 0;
  // waitpid gives 0 while the child runs and can report its end only once, so the status is kept
  // for later calls.
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    reaped_ = true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
  }
  return true;
}

int ChildProcess::wait(int timeout_ms) {
  // Only the sleeps are counted, so 15000 means up to 1500 steps of 10 ms and slightly more real
  // time. The check after the loop still catches a child that ended during the last sleep.
  for (int waited = 0; running() && waited < timeout_ms; waited += 10) ::usleep(10000);
  if (running()) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    reaped_ = true;
    status_ = -1;
  }
  return status_;
}

CliRun run_cli(const ScratchDir& dir, const std::vector<std::string>& args, const std::string& input,
               int timeout_ms, const std::vector<std::string>& extra_env) {
  std::string pattern = dir.file("cli_XXXXXX");
  int fd = ::mkstemp(pattern.data());
  if (fd >= 0) ::close(fd);
  // Strips the directory and its slash: "/tmp/a/cli_Q1w2E3" in "/tmp/a" gives "cli_Q1w2E3". The
  // unique name keeps several runs in one directory apart.
  std::string name = pattern.substr(dir.path().size() + 1);
  write_file(dir.file(name + ".in"), input);
  std::vector<std::string> argv = {ZELBAR_CLI, "--defs", ""};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env = {"XDG_CONFIG_HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.path()};
  env.insert(env.end(), extra_env.begin(), extra_env.end());
  ChildProcess cli(argv, dir.file(name + ".out"), dir.file(name + ".err"), dir.file(name + ".in"), env);
  CliRun run;
  run.status = cli.wait(timeout_ms);
  run.out = read_file(dir.file(name + ".out"));
  run.err = read_file(dir.file(name + ".err"));
  return run;
}

PracticeWorld::PracticeWorld(const ScratchDir& dir) : log_path_(dir.file("world.log")) {
  std::string port_file = dir.file("world.port");
  process_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"python3", std::string(ZELBAR_SOURCE_DIR) + "/tools/practice-server/practice_server.py", "--port",
       "0", "--port-file", port_file, "--log", log_path_},
      dir.file("world.out"), dir.file("world.err"));
  // The world reports its port through the file; port_ stays 0 if none appears in about 10
  // seconds, which tests check.
  for (int waited = 0; waited < 10000 && port_ == 0; waited += 20) {
    std::string text = read_file(port_file);
    if (!text.empty()) port_ = std::atoi(text.c_str());
    if (port_ == 0) ::usleep(20000);
  }
}

PracticeWorld::~PracticeWorld() = default;

bool PracticeWorld::wait_for_log(const std::string& text, int timeout_ms) const {
  for (int waited = 0; waited < timeout_ms; waited += 20) {
    // The whole log is searched each time, so text logged before the call counts too.
    if (log().find(text) != std::string::npos) return true;
    ::usleep(20000);
  }
  return false;
}

}  // namespace zelbar::testing
