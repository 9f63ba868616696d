// The lines of a "<" or "!" argument for the commands that read one
// ("#print", "#send", "#exe", "#emulate", "#var"). A file is read at once; a
// program runs while the client goes on, and the command's work gets its
// lines when its output has ended.
#pragma once

#include <cstddef>
#include <functional>

#include "engine/running_programs.h"
#include "eval/text_argument.h"

namespace zelbar {

class Engine;

using SourceWork = std::function<void(TextSource& lines)>;

// On failure "#<command>: #error opening `name': reason", error 5 and false.
// `work` must not refer to anything of the command's own: for a program it
// runs later. A program's output is read up to `wanted` bytes.
bool read_text_source(Engine& engine, const TextArgument& argument, const char* command, SourceWork work,
                      std::size_t wanted = RunningPrograms::kOutputLimit);

}  // namespace zelbar
