// Saving the definitions file: the new text goes to a temporary file in the
// same directory, is flushed to disk, and replaces the old file in one rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "deffile/definitions_file.h"
#include "defs/engine_error.h"
#include "engine/engine.h"
#include "input/user_input.h"

namespace zelbar {

namespace {

std::string temporary_path_for(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::minstd_rand random(static_cast<std::uint32_t>(getpid()) ^ static_cast<std::uint32_t>(time(nullptr)));
  return dir + "tmpsav" + std::to_string(getpid()) + std::to_string(random() % 128);
}

bool write_all(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The directory of the file is made when it is first needed.
void make_parent_directory(const std::string& path) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ignored;
  if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
}

// The new file keeps the old one's permissions.
void copy_mode_of_old_file(int fd, const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
}

}  // namespace

int save_definitions(Engine& engine, UserInput& input) {
  int error = engine.error();
  if (error != kErrorNone && error != kErrorUserBreak) {
    engine.screen_print("#will not save after an error!\n");
    return -1;
  }
  engine.set_error(kErrorNone);
  const std::string& path = engine.definitions_path();
  if (path.empty()) {
    engine.screen_print("#warning: no save-file defined!\n");
    return -1;
  }
  std::string text = definitions_text(engine, input);
  make_parent_directory(path);
  std::string temporary = temporary_path_for(path);
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    engine.print_message("#error: cannot write to temporary file `%s': %s\n", temporary.c_str(), std::strerror(errno));
    return -1;
  }
  copy_mode_of_old_file(fd, path);
  bool written = write_all(fd, text) && ::fsync(fd) == 0;
  int write_errno = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    write_errno = errno;
  }
  if (!written) {
    ::unlink(temporary.c_str());  // incomplete: the old file stays as it was
    engine.print_message("#error: cannot write to temporary file `%s': %s\n", temporary.c_str(),
                         std::strerror(write_errno));
    return -1;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    // The new text stays in the temporary file; the old file is untouched.
    engine.print_message("#error: cannot move temporary file `%s' to `%s': %s\n", temporary.c_str(), path.c_str(),
                         std::strerror(errno));
    return -1;
  }
  return 1;
}

}  // namespace zelbar
