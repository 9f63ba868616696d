// Opening a file to read it through: only a regular file is taken, so that
// a FIFO without a writer cannot block the client, and a device such as
// /dev/zero or a directory cannot feed it without end.
#pragma once

#include <cstdio>
#include <string>

namespace zelbar {

// The open file, or nullptr with `reason` set to the system's text (or to
// "not a regular file").
std::FILE* open_regular_file(const char* path, std::string& reason);

}  // namespace zelbar
