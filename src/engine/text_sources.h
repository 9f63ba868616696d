// Opening and closing the file or program of a "<" or "!" argument for the
// commands that read one ("#print", "#send", "#exe", "#emulate", "#var"):
// their messages, and the program's time limit (ProgramTimeout).
#pragma once

#include "eval/text_argument.h"

namespace zelbar {

class Engine;

// On failure "#<command>: #error opening `name': reason" and error 5.
bool open_text_source(Engine& engine, TextSource& source, const TextArgument& argument, const char* command);
// Waits for a program; one that ran out of time is ended, and said so.
void close_text_source(Engine& engine, TextSource& source, const TextArgument& argument, const char* command);

}  // namespace zelbar
