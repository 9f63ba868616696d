// Starting another instance of the program: an independent process that
// outlives this one, with the command line given and, for a duplicate, the
// descriptor of the settings image kept open for it.
#pragma once

#include <string>
#include <vector>

#include "settings/session_config.h"

namespace zelbar {

// A memory file holding the settings image, inheritable; -1 on failure.
int create_settings_memfd(const SessionConfig& config);

// Starts `path` with the arguments; inherited_fd (or -1) stays open in the
// new process, every other descriptor of ours is left to close-on-exec.
// False, with error set, when it could not be started.
bool start_independent_instance(const std::string& path, const std::vector<std::string>& args,
                                int inherited_fd, std::string& error);

}  // namespace zelbar
