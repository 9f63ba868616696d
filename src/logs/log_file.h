// One of the three log files: open between its start and end commands.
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
  void close() { file_.reset(); }
  void write(std::string_view bytes);

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
};

// Where a log file of this name goes: an absolute name as given, any other
// name inside the client's data directory (WendleDir), or as given when that
// is empty.
std::string log_file_path(const std::string& wendle_dir, std::string_view name);

// Opens the log file of this name, creating the data directory first when
// the name lies inside it. `path` receives the path used.
bool open_log_file(LogFile& file, const std::string& wendle_dir, std::string_view name, std::string& path);

}  // namespace zelbar
