// The programs of the "!" forms ("#exe !cmd", "#var $x=!cmd", ...) while they
// run. The loop keeps running meanwhile: their output is gathered as it
// comes, and handed to the command's work once the program has ended and
// its output with it. A program still running after its time limit
// (ProgramTimeout) is ended; Ctrl+C in the input line ends every one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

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
  // system's reason, when it cannot start. Once `wanted` bytes have come
  // the rest is not read: the program's next write ends it (SIGPIPE).
  bool start(const char* command_name, const std::string& command, TakeOutput take, std::string& reason,
             std::size_t wanted = kOutputLimit);
  // Ctrl+C: ends every program; false when none was running.
  bool end_all();
  // The tick: ends the programs past their time limit.
  void check_time_limits();
  bool running() const { return !programs_.empty(); }

 private:
  struct Program {
    ProgramId id = 0;
    int output = -1;  // the pipe, until its end
    bool exited = false;
    std::string command_name, command;
    std::string text;
    std::size_t wanted = kOutputLimit;
    std::int64_t deadline = -1;  // monotonic milliseconds; -1: no limit
    TakeOutput take;
  };
  void readable(int key);
  void exited(int key);
  void close_output(Program& program);
  // Ended and read to its end: the command's work runs on the output.
  void finish_if_done(int key);
  void end(Program& program, const std::string& why);

  Engine& engine_;
  std::map<int, Program> programs_;
  int next_key_ = 1;
  // The platform reports exits through posted work, which may come after
  // this object is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zelbar
