/*
 * Runs shell programs beside the engine's loop and hands the output of each to a callback. start()
 * files a program under a fresh key; its pipe watch and exit report carry that key, so an event
 * that comes after the entry is gone finds nothing. The end of output and the exit may come in
 * either order, and the later one lets finish_if_done() run the callback. Programs ended by
 * end_all() or check_time_limits() leave the map first, and their callback is not called.
 */
#include "engine/running_programs.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "defs/engine_error.h"
#include "engine/engine.h"

namespace zelbar {

RunningPrograms::~RunningPrograms() {
  for (auto& [key, program] : programs_) {
    close_output(program);
    engine_.platform().end_program(program.id);
  }
}

bool RunningPrograms::start(const char* command_name, const std::string& command, TakeOutput take,
                            std::string& reason, std::size_t wanted) {
  int key = next_key_++;
  std::weak_ptr<bool> alive = alive_;
  Program program;
  program.id = engine_.platform().start_shell_program(command, program.output, reason, [this, alive, key] {
    if (!alive.expired()) exited(key);
  });
  if (program.id == 0) return false;
  program.command_name = command_name;
  program.command = command;
  program.take = std::move(take);
  program.wanted = std::min(wanted, kOutputLimit);
  int limit = engine_.config().ProgramTimeout;
  // The limit is widened before it is multiplied, so a large one cannot overflow an int. A limit
  // of 30 at tick 5000 gives 35000; zero or less keeps -1.
  if (limit > 0) program.deadline = engine_.platform().tick_milliseconds() + std::int64_t{limit} * 1000;
  int fd = program.output;
  programs_.emplace(key, std::move(program));
  engine_.platform().watch_socket(fd, kSocketRead, [this, key](unsigned) { readable(key); });
  return true;
}

void RunningPrograms::readable(int key) {
  auto it = programs_.find(key);
  if (it == programs_.end() || it->second.output < 0) return;
  Program& program = it->second;
  char buffer[4096];
  ssize_t n = ::read(program.output, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n > 0) {
    // The output is closed once the text reaches `wanted`, so this cannot wrap below zero. With
    // 5000 wanted and two reads of 4096 bytes, the second keeps 904.
    std::size_t room = program.wanted - program.text.size();
    program.text.append(buffer, std::min(room, static_cast<std::size_t>(n)));
    if (program.text.size() < program.wanted) return;
  }
  close_output(program);
  finish_if_done(key);
}

void RunningPrograms::exited(int key) {
  auto it = programs_.find(key);
  if (it == programs_.end()) return;
  it->second.exited = true;
  finish_if_done(key);
}

void RunningPrograms::close_output(Program& program) {
  if (program.output < 0) return;
  // The watch goes before the close, because the system may give the same number to the next
  // descriptor opened.
  engine_.platform().unwatch_socket(program.output);
  ::close(program.output);
  program.output = -1;
}

void RunningPrograms::finish_if_done(int key) {
  auto it = programs_.find(key);
  if (it == programs_.end() || !it->second.exited || it->second.output >= 0) return;
  // The entry leaves the map before the callback runs, so the callback may start or end programs
  // without touching this one.
  Program program = std::move(it->second);
  programs_.erase(it);
  // Like a delayed label's command: its own errors are its own. What it
  // shows comes between the lines the user types, like server text.
  engine_.hide_input_line();
  engine_.set_error(kErrorNone);
  program.take(program.text);
  engine_.set_error(kErrorNone);
  engine_.show_input_line();
}

void RunningPrograms::end(Program& program, const std::string& why) {
  close_output(program);
  engine_.platform().end_program(program.id);
  engine_.hide_input_line();
  engine_.print_message("#%s: program `%s' ended: %s.\r\n", program.command_name.c_str(), program.command.c_str(),
                        why.c_str());
  engine_.show_input_line();
}

bool RunningPrograms::end_all() {
  if (programs_.empty()) return false;
  std::map<int, Program> ending = std::move(programs_);
  programs_.clear();
  for (auto& [key, program] : ending) end(program, "interrupted");
  return true;
}

void RunningPrograms::check_time_limits() {
  if (programs_.empty()) return;
  std::int64_t now = engine_.platform().tick_milliseconds();
  for (auto it = programs_.begin(); it != programs_.end();) {
    // A program is ended as soon as the clock equals its deadline, not one tick later.
    if (it->second.deadline < 0 || now < it->second.deadline) {
      ++it;
      continue;
    }
    Program program = std::move(it->second);
    it = programs_.erase(it);
    end(program, "still running after " + std::to_string(engine_.config().ProgramTimeout) + " seconds");
  }
}

}  // namespace zelbar
