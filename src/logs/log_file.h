// One of the three log files: open between its start and end commands. A
// write that fails (a full disk, a quota) is remembered with the system's
// reason, so that it is reported once and the end of the log says that the
// file is incomplete; the client goes on running.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace zelbar {

class LogFile {
 public:
  bool is_open() const { return file_ != nullptr; }
  // Creates or truncates the file; false when it cannot be opened.
  bool open(const std::string& path);
  // Writes what is buffered and closes; false when any of the log was lost.
  bool close();
  void write(std::string_view bytes);
  const std::string& path() const { return path_; }

  // The system's reason of the first failed write, the first time it is
  // asked for after the failure; empty otherwise.
  std::string take_unreported_failure();
  // The reason of the first failed write of the file closed last (or of
  // the open one); empty when nothing was lost.
  const std::string& failure() const { return failure_; }

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  void fail(int error);

  std::unique_ptr<std::FILE, Closer> file_;
  std::string path_;
  std::string failure_;
  bool reported_ = false;
};

// Where a log file of this name goes: an absolute name as given, any other
// name inside the client's data directory (WendleDir), or as given when that
// is empty.
std::string log_file_path(const std::string& wendle_dir, std::string_view name);

// Opens the log file of this name, creating the data directory first when
// the name lies inside it. `path` receives the path used.
bool open_log_file(LogFile& file, const std::string& wendle_dir, std::string_view name, std::string& path);

}  // namespace zelbar
