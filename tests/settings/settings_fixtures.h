// Shared pieces of the settings tests: a temporary directory that removes
// itself, raw SQL on a store file, and a record with every field changed.
#pragma once

#include <string>

#include "settings/session_config.h"

namespace zelbar::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Runs SQL on the database at `path`; returns the SQLite error text, empty on success.
std::string run_sql(const std::string& path, const std::string& sql);

// Every row of the database as "session|name|kind|value" lines, sorted.
std::string dump_rows(const std::string& path);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& contents);

SessionConfig test_defaults();

// Every field holds a value other than its default and within its field.
SessionConfig every_field_changed();

}  // namespace zelbar::testing
