/*
 * Opens the path without blocking, checks the descriptor rather than the name, then wraps it in a
 * stream whose fclose also closes the descriptor.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zelbar {

std::FILE* open_regular_file(const char* path, std::string& reason) {
  // Non-blocking, so that opening a FIFO returns at once; it is refused below.
  int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return nullptr;
  }
  struct stat status {};
  // An empty reason means the checks below passed, so text left over from the caller must go
  // first.
  reason.clear();
  if (::fstat(fd, &status) != 0)
    reason = std::strerror(errno);
  else if (S_ISDIR(status.st_mode))
    reason = std::strerror(EISDIR);
  else if (!S_ISREG(status.st_mode))
    reason = "not a regular file";
  if (!reason.empty()) {
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "r");
  // Without a stream the descriptor still belongs to this function.
  if (!file) {
    reason = std::strerror(errno);
    ::close(fd);
  }
  return file;
}

}  // namespace zelbar
