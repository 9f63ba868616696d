#include "engine/running_programs.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "defs/engine_error.h"
#include "engine/engine.h"

namespace zelbar {

RunningPrograms::~RunningPrograms() {
  for (auto& [fd, program] : programs_) {
    engine_.platform().unwatch_socket(fd);
    finish_shell_program(program.shell, 0);
  }
  for (auto& [pid, deadline] : ending_) {
    ShellProgram program{-1, pid};
    finish_shell_program(program, 0);
  }
}

bool RunningPrograms::start(const char* command_name, const std::string& command, TakeOutput take,
                            std::string& reason) {
  Program program;
  if (!start_shell_program(command.c_str(), program.shell, reason)) return false;
  program.command_name = command_name;
  program.command = command;
  program.take = std::move(take);
  int limit = engine_.config().ProgramTimeout;
  if (limit > 0) program.deadline = engine_.platform().tick_milliseconds() + std::int64_t{limit} * 1000;
  int fd = program.shell.output;
  programs_.emplace(fd, std::move(program));
  engine_.platform().watch_socket(fd, kSocketRead, [this, fd](unsigned) { readable(fd); });
  return true;
}

void RunningPrograms::readable(int fd) {
  auto it = programs_.find(fd);
  if (it == programs_.end()) return;
  char buffer[4096];
  ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    output_ended(fd);
    return;
  }
  std::string& output = it->second.output;
  std::size_t room = kOutputLimit - output.size();
  output.append(buffer, std::min(room, static_cast<std::size_t>(n)));
}

void RunningPrograms::output_ended(int fd) {
  auto it = programs_.find(fd);
  engine_.platform().unwatch_socket(fd);
  Program program = std::move(it->second);
  programs_.erase(it);
  ::close(program.shell.output);
  ending_.emplace_back(program.shell.pid, program.deadline);
  reap_finished();
  // Like a delayed label's command: its own errors are its own. What it
  // shows comes between the lines the user types, like server text.
  engine_.hide_input_line();
  engine_.engine_error() = kErrorNone;
  program.take(program.output);
  engine_.engine_error() = kErrorNone;
  engine_.show_input_line();
}

void RunningPrograms::end(Program& program, const char* why) {
  engine_.platform().unwatch_socket(program.shell.output);
  finish_shell_program(program.shell, 0);
  engine_.hide_input_line();
  engine_.print_message("#%s: program `%s' ended: %s.\r\n", program.command_name.c_str(), program.command.c_str(),
                        why);
  engine_.show_input_line();
}

bool RunningPrograms::end_all() {
  if (programs_.empty()) return false;
  std::map<int, Program> ending = std::move(programs_);
  programs_.clear();
  for (auto& [fd, program] : ending) end(program, "interrupted");
  return true;
}

void RunningPrograms::check_time_limits() {
  reap_finished();
  if (programs_.empty()) return;
  std::int64_t now = engine_.platform().tick_milliseconds();
  for (auto it = programs_.begin(); it != programs_.end();) {
    if (it->second.deadline < 0 || now < it->second.deadline) {
      ++it;
      continue;
    }
    Program program = std::move(it->second);
    it = programs_.erase(it);
    std::string why = "still running after " + std::to_string(engine_.config().ProgramTimeout) + " seconds";
    end(program, why.c_str());
  }
}

// A program whose output has ended is ended too once its time is up.
void RunningPrograms::reap_finished() {
  std::int64_t now = engine_.platform().tick_milliseconds();
  for (auto it = ending_.begin(); it != ending_.end();) {
    int status = 0;
    pid_t done = waitpid(it->first, &status, WNOHANG);
    if (done == it->first || (done < 0 && errno == ECHILD)) {
      it = ending_.erase(it);
    } else if (it->second >= 0 && now >= it->second) {
      ShellProgram program{-1, it->first};
      finish_shell_program(program, 0);
      it = ending_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace zelbar
