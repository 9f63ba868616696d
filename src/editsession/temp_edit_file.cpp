/*
 * Creates, stamps and reads back the file of one editing session. create_temp_edit_file picks an
 * unused name, writes the text and records the time and size; stamp_of later gives the values to
 * compare with that record, and read_whole_file fetches the result. Failures travel through errno,
 * so cleanup must not disturb it.
 */
#include "editsession/temp_edit_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zelbar {

namespace {
constexpr int kNameAttempts = 128;

bool write_all(int fd, std::string_view text) {
  // write may take only part of the text, so the loop drops what was accepted and continues. A
  // signal interruption is retried.
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

FileError error_of(const char* what) { return FileError{what, std::strerror(errno)}; }
}  // namespace

// Directory "/tmp/", key 12, pid 345 and random 7 give "/tmp/wendle.12.3457.txt".
std::string temp_edit_file_name(const std::string& dir, std::uint32_t key, int pid, int random_0_to_127) {
  return dir + "wendle." + std::to_string(key) + "." + std::to_string(pid) + std::to_string(random_0_to_127) + ".txt";
}

std::optional<FileError> create_temp_edit_file(const std::string& dir, std::uint32_t key, std::string_view text,
                                               std::minstd_rand& random, std::string& path, FileStamp& stamp) {
  int fd = -1;
  // Another file of that name (an older session's, or someone else's) is never reused.
  for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
    path = temp_edit_file_name(dir, key, static_cast<int>(getpid()), static_cast<int>(random() % 128));
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Only a name collision is worth another attempt; a missing directory, for example, would fail
    // the same way 128 times.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return error_of("create temp edit file");
  if (!write_all(fd, text)) {
    // The error is captured first, because close and unlink may overwrite errno.
    FileError error = error_of("write to temp edit file");
    ::close(fd);
    ::unlink(path.c_str());
    return error;
  }
  // Taken after the writing, so the client's own text does not count as an edit.
  struct stat st {};
  ::fstat(fd, &st);
  stamp = FileStamp{static_cast<std::int64_t>(st.st_mtime), static_cast<std::int64_t>(st.st_size)};
  ::close(fd);
  return std::nullopt;
}

std::optional<FileStamp> stamp_of(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{static_cast<std::int64_t>(st.st_mtime), static_cast<std::int64_t>(st.st_size)};
}

std::optional<std::string> read_whole_file(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int saved = errno;
      ::close(fd);
      errno = saved;
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

}  // namespace zelbar
