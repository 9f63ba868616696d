// The temporary file of one editing session: created exclusively, readable
// and writable by the owner only, and compared on whole seconds and size.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace zelbar {

struct FileStamp {
  std::int64_t mtime_seconds = 0;
  std::int64_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

// Where a failed file operation went wrong, with the system's text.
struct FileError {
  std::string what;    // the session's short text, e.g. "create temp edit file"
  std::string system;  // strerror of errno
};

// "<dir>wendle.<key>.<pid><random>.txt"; `dir` ends with "/" or is empty.
std::string temp_edit_file_name(const std::string& dir, std::uint32_t key, int pid, int random_0_to_127);

// Creates the file (never over an existing one) and writes the text. On
// success sets path and stamp; on failure returns the error and leaves no file.
std::optional<FileError> create_temp_edit_file(const std::string& dir, std::uint32_t key, std::string_view text,
                                               std::minstd_rand& random, std::string& path, FileStamp& stamp);

std::optional<FileStamp> stamp_of(const std::string& path);

// The whole file, or nothing (errno tells why).
std::optional<std::string> read_whole_file(const std::string& path);

}  // namespace zelbar
