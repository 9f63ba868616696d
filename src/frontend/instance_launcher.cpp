/*
 * Writes the session settings into an anonymous memory file and starts a program that is detached
 * from this process and can inherit that descriptor. The exec result comes back through a
 * close-on-exec pipe: an errno value in it makes the start fail, while a pipe closed without one
 * counts as success.
 */
#include "frontend/instance_launcher.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "settings/settings_image.h"

namespace zelbar {

int create_settings_memfd(const SessionConfig& config) {
  int fd = ::memfd_create("zelbar-settings", 0);
  if (fd < 0) return -1;
  if (!write_settings_image(fd, config)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Two forks: the middle process ends at once, so the new instance is not
// our child and nobody needs to wait for it.
bool start_independent_instance(const std::string& path, const std::vector<std::string>& args,
                                int inherited_fd, std::string& error) {
  std::vector<std::string> words;
  words.push_back(path);
  words.insert(words.end(), args.begin(), args.end());
  // These pointers refer into words, which must not grow or change from here until execv.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int status_pipe[2];
  if (::pipe2(status_pipe, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  pid_t middle = ::fork();
  if (middle < 0) {
    error = std::strerror(errno);
    ::close(status_pipe[0]);
    ::close(status_pipe[1]);
    return false;
  }
  if (middle == 0) {
    ::setsid();
    if (::fork() != 0) ::_exit(0);
    if (inherited_fd >= 0) ::fcntl(inherited_fd, F_SETFD, 0);
    ::execv(argv[0], argv.data());
    int code = errno;
    ssize_t ignored = ::write(status_pipe[1], &code, sizeof code);
    (void)ignored;
    ::_exit(127);
  }
  ::close(status_pipe[1]);
  int status = 0;
  ::waitpid(middle, &status, 0);
  int code = 0;
  // Blocks until a successful execv closes the last write end or the errno arrives; our own write
  // end must be closed before this, or the read would never see end of file.
  ssize_t got = ::read(status_pipe[0], &code, sizeof code);
  ::close(status_pipe[0]);
  if (got == static_cast<ssize_t>(sizeof code)) {
    error = std::strerror(code);
    return false;
  }
  return true;
}

}  // namespace zelbar
