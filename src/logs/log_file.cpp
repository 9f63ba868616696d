/*
 * Writes a log through a buffered C stream and keeps the text of its first error until the next
 * open(). Writes, the final flush and the close all report to fail(), so close() judges the whole
 * log by that one stored text. The path functions pick the location before open() truncates the
 * file.
 */
#include "logs/log_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace zelbar {

bool LogFile::open(const std::string& path) {
  file_.reset(std::fopen(path.c_str(), "w"));
  path_ = path;
  failure_.clear();
  reported_ = false;
  return is_open();
}

bool LogFile::close() {
  if (!file_) return failure_.empty();
  // The buffered tail is written here: a full disk often shows only now.
  std::FILE* file = file_.release();
  // The stream is closed even after a failed flush, or it would leak; release() above keeps the
  // Closer from closing it again.
  if (std::fflush(file) != 0) fail(errno);
  if (std::fclose(file) != 0) fail(errno);
  return failure_.empty();
}

void LogFile::write(std::string_view bytes) {
  if (!file_ || bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) fail(errno);
}

void LogFile::fail(int error) {
  // Only the first reason is kept. EIO stands in when errno is 0, so that a failure still leaves a
  // reason.
  if (failure_.empty()) failure_ = std::strerror(error != 0 ? error : EIO);
}

std::string LogFile::take_unreported_failure() {
  if (failure_.empty() || reported_) return {};
  reported_ = true;
  return failure_;
}

namespace {
bool inside_data_dir(const std::string& wendle_dir, std::string_view name) {
  return !wendle_dir.empty() && !(!name.empty() && name.front() == '/');
}
}  // namespace

std::string log_file_path(const std::string& wendle_dir, std::string_view name) {
  if (!inside_data_dir(wendle_dir, name)) return std::string(name);
  std::string path = wendle_dir;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

bool open_log_file(LogFile& file, const std::string& wendle_dir, std::string_view name, std::string& path) {
  path = log_file_path(wendle_dir, name);
  if (inside_data_dir(wendle_dir, name)) {
    // A failure shows when the file itself cannot be opened.
    std::error_code ignored;
    std::filesystem::create_directories(wendle_dir, ignored);
  }
  return file.open(path);
}

}  // namespace zelbar
