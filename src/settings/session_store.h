// The session store: an SQLite database with one table
//   session_values(session TEXT, name TEXT, kind TEXT, value,
//                  PRIMARY KEY(session, name))
// where `session` is the escaped session name and `kind` is 'text' or
// 'number'. The file is opened for each operation. It and its directories
// are created on the first write; until then the store reads as if it held
// its initial sessions (see initial_session_values). A store that cannot be
// used (a damaged file, a directory in its place, a lock another process
// keeps longer than the bounded wait, said with "#session store busy,
// waiting...") is reported once and then left alone for the rest of the
// run: reads give nothing, writes do nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/session_values.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zelbar {

// Receives the messages about a store that is busy or cannot be used.
using StoreReporter = std::function<void(const std::string&)>;

// Prints the message and a newline on standard error.
void report_to_standard_error(const std::string& message);

// A value as the store keeps it: the escaped session name beside it.
struct SessionRow {
  std::string session;  // escaped
  StoredValue value;
};

// What a store holds when it is first created.
std::vector<SessionRow> initial_session_values();

// One open save: values are written inside a single transaction that
// close() commits. Destroying an open writer closes it.
class SessionWriter {
 public:
  SessionWriter(SessionWriter&& other) noexcept;
  SessionWriter& operator=(SessionWriter&& other) noexcept;
  SessionWriter(const SessionWriter&) = delete;
  SessionWriter& operator=(const SessionWriter&) = delete;
  ~SessionWriter();

  void write_text_value(std::string_view name, std::string_view value);
  void write_number_value(std::string_view name, std::int32_t value);
  // Commits; when any write failed nothing of this save is kept and the
  // result is false.
  bool close();

 private:
  friend class SessionStore;
  SessionWriter(sqlite3* db, std::string session);
  void write_value(const StoredValue& value);
  void release();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  std::string session_;
  bool failed_ = false;
};

class SessionStore {
 public:
  explicit SessionStore(std::string path, StoreReporter report = report_to_standard_error);
  SessionStore(const SessionStore&) = delete;
  SessionStore& operator=(const SessionStore&) = delete;

  const std::string& path() const { return path_; }

  // The values of the named session, or nothing when it is not stored (or
  // the store cannot be read).
  std::optional<SessionValues> open_session_for_reading(std::string_view name);
  // Creates the store when needed; nothing when it cannot be written.
  std::optional<SessionWriter> open_session_for_writing(std::string_view name);
  bool delete_session(std::string_view name);
  // The unescaped names of the stored sessions, the empty name left out.
  std::vector<std::string> enumerate_sessions();

 private:
  enum class TableState { kPresent, kAbsent, kDamaged, kUnavailable };

  sqlite3* open_database(int flags);
  static int wait_while_busy(void* store, int count);
  sqlite3* open_readable();
  sqlite3* open_writable();
  TableState table_state(sqlite3* db);
  bool check_statement(sqlite3* db, int result);
  void report_damage(sqlite3* db);
  void report_unusable(const std::string& reason);
  bool create_table_with_initial_values(sqlite3* db);

  std::string path_;
  StoreReporter report_;
  bool unusable_ = false;
  bool busy_said_ = false;
};

}  // namespace zelbar
