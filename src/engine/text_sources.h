// The lines of a "<" or "!" argument for the commands that read one
// ("#print", "#send", "#exe", "#emulate", "#var"). A file is read at once; a
// program runs while the client goes on, and the command's work gets its
// lines when its output has ended.
#pragma once

#include <functional>

#include "eval/text_argument.h"

namespace zelbar {

class Engine;

using SourceWork = std::function<void(TextSource& lines)>;

// On failure "#<command>: #error opening `name': reason", error 5 and false.
// `work` must not refer to anything of the command's own: for a program it
// runs later.
bool read_text_source(Engine& engine, const TextArgument& argument, const char* command, SourceWork work);

}  // namespace zelbar
