// A command of the user's run through /bin/sh with its standard output in
// a pipe: what the "!" forms read. The program starts with the signals at
// their defaults and unblocked (whatever this process blocks) and in a
// process group of its own, so that ending it ends what it started too.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace zelbar {

struct ShellProgram {
  int output = -1;  // the read end of its standard output
  pid_t pid = -1;
};

// False, with the system's reason, when it cannot start.
bool start_shell_program(const char* command, ShellProgram& program, std::string& reason);
// Closes the pipe and waits for the program until the monotonic deadline
// (milliseconds, as posix_tick_milliseconds counts; negative: no limit).
// Past it the program is ended; true when it had to be.
bool finish_shell_program(ShellProgram& program, std::int64_t deadline);

}  // namespace zelbar
