#include "logs/log_file.h"

#include <filesystem>
#include <system_error>

namespace zelbar {

bool LogFile::open(const std::string& path) {
  file_.reset(std::fopen(path.c_str(), "w"));
  return is_open();
}

void LogFile::write(std::string_view bytes) {
  if (file_ && !bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file_.get());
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
