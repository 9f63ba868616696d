// Running the programs of an integration test: zelbar-cli, the practice
// world and other servers, each in its own scratch directory, with a time
// limit so that a hung peer fails the test instead of stopping the suite.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace zelbar::testing {

// A directory of its own for one test, removed at the end.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string read_file(const std::string& path);

// The NULL-ended vectors exec wants: the arguments, and this process's
// environment with the extra "NAME=value" entries added. They point into
// the strings they keep.
struct ExecVectors {
  ExecVectors(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env);
  ExecVectors(const ExecVectors&) = delete;
  ExecVectors& operator=(const ExecVectors&) = delete;
  std::vector<std::string> arg_strings, env_strings;
  std::vector<char*> args, env;
};
void write_file(const std::string& path, const std::string& text);

class ChildProcess {
 public:
  // Starts argv with standard input from stdin_path (empty: /dev/null, or a
  // pipe the test keeps open when keep_stdin_open), standard output and
  // error into files beside it; extra_env entries ("NAME=value") are added.
  ChildProcess(const std::vector<std::string>& argv, const std::string& out_path,
               const std::string& err_path, const std::string& stdin_path = "",
               const std::vector<std::string>& extra_env = {}, bool keep_stdin_open = false);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // Waits up to timeout_ms; returns the exit status, or -1 when it had to be
  // killed (or was killed by a signal).
  int wait(int timeout_ms);
  bool running();
  void close_stdin();
  void send_signal(int signal);

 private:
  pid_t pid_ = -1;
  int stdin_pipe_ = -1;
  bool reaped_ = false;
  int status_ = -1;
};

struct CliRun {
  int status = -1;
  std::string out, err;
};

// Runs zelbar-cli with the arguments and the typed input, its settings store
// and data directory inside dir.
CliRun run_cli(const ScratchDir& dir, const std::vector<std::string>& args,
               const std::string& input, int timeout_ms = 15000);

// The practice world on a free loopback port, logging what clients do.
class PracticeWorld {
 public:
  explicit PracticeWorld(const ScratchDir& dir);
  ~PracticeWorld();
  int port() const { return port_; }
  // The log: one JSON object per line.
  std::string log() const { return read_file(log_path_); }
  // Waits until the log holds text (or the time is up).
  bool wait_for_log(const std::string& text, int timeout_ms = 5000) const;

 private:
  std::string log_path_;
  std::unique_ptr<ChildProcess> process_;
  int port_ = 0;
};

bool program_exists(const std::string& path);

}  // namespace zelbar::testing
