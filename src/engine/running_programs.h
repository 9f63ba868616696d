// The programs of the "!" forms ("#exe !cmd", "#var $x=!cmd", ...) while they
// run. The loop keeps running meanwhile: their output is gathered as it
// comes, and handed to the command's work when the output ends. A program
// still running after its time limit (ProgramTimeout) is ended; Ctrl+C in
// the input line ends every one at once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/shell_program.h"

namespace zelbar {

class Engine;

class RunningPrograms {
 public:
  // More output than this is read and dropped: memory stays flat whatever
  // a program writes.
  static constexpr std::size_t kOutputLimit = 1 << 20;
  using TakeOutput = std::function<void(std::string_view output)>;

  explicit RunningPrograms(Engine& engine) : engine_(engine) {}
  // Programs still running are ended; their output is dropped.
  ~RunningPrograms();
  RunningPrograms(const RunningPrograms&) = delete;
  RunningPrograms& operator=(const RunningPrograms&) = delete;

  // Starts the command for the named engine command; false, with the
  // system's reason, when it cannot start.
  bool start(const char* command_name, const std::string& command, TakeOutput take, std::string& reason);
  // Ctrl+C: ends every program; false when none was running.
  bool end_all();
  // The tick: ends the programs past their time limit, and reaps those
  // whose output has ended.
  void check_time_limits();
  bool running() const { return !programs_.empty(); }

 private:
  struct Program {
    ShellProgram shell;
    std::string command_name, command;
    std::string output;
    std::int64_t deadline = -1;  // monotonic milliseconds; -1: no limit
    TakeOutput take;
  };
  void readable(int fd);
  // The output has ended: the program's work runs, the program is reaped.
  void output_ended(int fd);
  void end(Program& program, const char* why);
  void reap_finished();

  Engine& engine_;
  std::map<int, Program> programs_;  // by the descriptor of their output
  // Output ended, program perhaps not yet: reaped on the tick.
  std::vector<std::pair<pid_t, std::int64_t>> ending_;
};

}  // namespace zelbar
