/*
 * Keeps sessions as rows of one SQLite table, opening a connection for each operation. Reads open
 * the file read-only, or answer from the initial rows in memory while no file exists. Writes take
 * the write lock first, create the table if it is absent, and end in COMMIT or ROLLBACK; a save
 * passes its open connection to a SessionWriter, which owns it until close(). The flag unusable_
 * links the operations: once a failure sets it, later opens through the same SessionStore return
 * at once.
 */
#include "settings/session_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <utility>

#include "settings/session_name.h"

namespace zelbar {
namespace {

// Another process saving at the same moment holds the write lock only for
// one transaction; waiting this long for it is plenty. A wait longer than a
// moment is said, so that a slow start is not a mystery.
constexpr int kBusyTimeoutMs = 5000;
constexpr int kBusyStepMs = 50;
constexpr int kBusySaidAfterMs = 200;

// Asks the schema table, so a missing table is an empty result and not an error.
constexpr char kTableExistsSql[] =
    "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'session_values'";
// The untyped value column keeps an integer or a text as it was bound. The primary key is what
// lets kInsertSql replace an earlier value of the same name.
constexpr char kCreateTableSql[] =
    "CREATE TABLE session_values(session TEXT, name TEXT, kind TEXT, value, "
    "PRIMARY KEY(session, name))";
// decode_row reads these columns by position: 0 is the name, 1 the kind, 2 the value.
constexpr char kSelectSessionSql[] =
    "SELECT name, kind, value FROM session_values WHERE session = ?1";
constexpr char kSelectNamesSql[] = "SELECT DISTINCT session FROM session_values ORDER BY session";
// The parameter order is shared by write_value and create_table_with_initial_values, which both
// bind 1 to 4 by hand.
constexpr char kInsertSql[] =
    "INSERT OR REPLACE INTO session_values(session, name, kind, value) VALUES(?1, ?2, ?3, ?4)";
constexpr char kDeleteSql[] = "DELETE FROM session_values WHERE session = ?1";

// sqlite3_close_v2 accepts a connection that still has statements and frees it once they are
// finalized.
struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A file that is not a store, or one that another process keeps locked
// for longer than the wait: this run leaves it alone.
bool makes_unusable(int result) {
  // The low byte is the primary code, so extended codes count too: SQLITE_BUSY_SNAPSHOT is 517,
  // and 517 & 0xFF is 5, SQLITE_BUSY.
  int primary = result & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_BUSY;
}

// Why a store that is present cannot be opened at all.
std::string open_failure(const std::string& path, sqlite3* db) {
  struct stat info {};
  // Names the real cause when a directory stands at the path, instead of SQLite's general message.
  if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
  // SQLite leaves the handle null when it cannot allocate one, and then there is no message to ask
  // for.
  return db ? sqlite3_errmsg(db) : "cannot open";
}

// On failure the returned Statement is empty and `result` holds the code, so callers must check
// `result` before stepping.
Statement prepare(sqlite3* db, const char* sql, int& result) {
  sqlite3_stmt* statement = nullptr;
  result = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  return Statement(statement);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be bound, as
// delete_session does. The explicit length means that `text` needs no closing NUL.
void bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// These words are stored in the file, and decode_row compares against the same two.
std::string_view kind_name(ValueKind kind) {
  return kind == ValueKind::kNumber ? "number" : "text";
}

std::string column_string(sqlite3_stmt* statement, int column) {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (bytes == nullptr) return {};
  // The byte count is asked for after the text, so it is the length of the converted text; bytes
  // after an inner NUL are kept.
  return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

bool in_int32(long long value) {
  return value >= std::numeric_limits<std::int32_t>::min() &&
         value <= std::numeric_limits<std::int32_t>::max();
}

// A number value is a 32-bit integer; a hand-written decimal text is taken
// too, since the value column has no type of its own.
std::optional<std::int32_t> column_number(sqlite3_stmt* statement, int column) {
  // Asked before the column is read as text, since that read may convert the value and leave its
  // type undefined.
  int type = sqlite3_column_type(statement, column);
  if (type == SQLITE_INTEGER) {
    long long value = sqlite3_column_int64(statement, column);
    // The range is checked on the 64-bit value; 2147483648 is refused rather than wrapped to a
    // negative number.
    if (in_int32(value)) return static_cast<std::int32_t>(value);
    return std::nullopt;
  }
  if (type != SQLITE_TEXT) return std::nullopt;
  std::string text = column_string(statement, column);
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  // The whole text must be the number: "4242" gives 4242, while "42x" stops before the end and "
  // 42" or "+42" fails at the first character.
  if (error != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// Nothing when the row's kind and value do not go together.
std::optional<StoredValue> decode_row(sqlite3_stmt* statement) {
  std::string name = column_string(statement, 0);
  std::string kind = column_string(statement, 1);
  // A text row whose value is an integer is accepted and read as its decimal digits, so 38400
  // gives "38400".
  if (kind == "text" && sqlite3_column_type(statement, 2) != SQLITE_NULL)
    return StoredValue::of_text(std::move(name), column_string(statement, 2));
  if (kind == "number") {
    if (auto number = column_number(statement, 2))
      return StoredValue::of_number(std::move(name), *number);
  }
  return std::nullopt;
}

enum class Presence { kMissing, kPresent };

Presence store_presence(const std::string& path) {
  struct stat info {};
  // Only ENOENT counts as missing. With another error, such as a directory that may not be
  // searched, the path counts as present, so the open is tried and its failure reported instead of
  // the initial sessions being shown.
  if (stat(path.c_str(), &info) != 0 && errno == ENOENT) return Presence::kMissing;
  return Presence::kPresent;
}

// Creates every missing directory above `path`, private to the user.
void create_parent_directories(const std::string& path) {
  // Starting at 1 skips the root slash. For "/a/b/c.db" this makes "/a" and "/a/b"; the last
  // component is left for SQLite to create.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    std::string directory = path.substr(0, slash);
    if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) return;
  }
}

// Gives success or failure alone and does not mark the store unusable; that is left to the caller.
bool execute(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

void report_to_standard_error(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
}

// Shared by table creation, reading and enumeration, so the sessions seen before the first write
// are those the new file receives. Names are escaped because callers compare and store them in
// that form.
std::vector<SessionRow> initial_session_values() {
  const std::string mume = escape_session_name("MUME");
  return {
      {mume, StoredValue::of_number("Present", 1)},
      {mume, StoredValue::of_text("HostName", "mume.org")},
      {mume, StoredValue::of_number("PortNumber", 4242)},
      {mume, StoredValue::of_text("Protocol", "telnet")},
  };
}

// ---- SessionWriter ----

SessionWriter::SessionWriter(sqlite3* db, std::string session)
    : db_(db), session_(std::move(session)) {
  // Expects a connection whose transaction has begun, and owns it from here. A failed prepare sets
  // failed_, so close() rolls back.
  if (sqlite3_prepare_v2(db_, kInsertSql, -1, &insert_, nullptr) != SQLITE_OK) failed_ = true;
}

// Clearing the source's pointers makes its later close() return at once, so the transaction is
// ended by one writer.
SessionWriter::SessionWriter(SessionWriter&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      insert_(std::exchange(other.insert_, nullptr)),
      session_(std::move(other.session_)),
      failed_(other.failed_) {}

SessionWriter& SessionWriter::operator=(SessionWriter&& other) noexcept {
  if (this != &other) {
    // Ends this writer's own save first, committing it if no write failed.
    close();
    db_ = std::exchange(other.db_, nullptr);
    insert_ = std::exchange(other.insert_, nullptr);
    session_ = std::move(other.session_);
    failed_ = other.failed_;
  }
  return *this;
}

SessionWriter::~SessionWriter() { close(); }

void SessionWriter::write_value(const StoredValue& value) {
  // After the first failure the remaining writes are skipped, and close() undoes those already
  // made.
  if (db_ == nullptr || failed_) return;
  // SQLite refuses new bindings on a statement that has been stepped and not reset.
  sqlite3_reset(insert_);
  sqlite3_clear_bindings(insert_);
  bind_text(insert_, 1, session_);
  bind_text(insert_, 2, value.name);
  bind_text(insert_, 3, kind_name(value.kind));
  if (value.kind == ValueKind::kNumber)
    sqlite3_bind_int64(insert_, 4, value.number);
  else
    bind_text(insert_, 4, value.text);
  if (sqlite3_step(insert_) != SQLITE_DONE) failed_ = true;
}

void SessionWriter::write_text_value(std::string_view name, std::string_view value) {
  write_value(StoredValue::of_text(std::string(name), std::string(value)));
}

void SessionWriter::write_number_value(std::string_view name, std::int32_t value) {
  write_value(StoredValue::of_number(std::string(name), value));
}

// Returns the outcome once: a second call finds db_ null and gives false, even after a successful
// commit.
bool SessionWriter::close() {
  if (db_ == nullptr) return false;
  sqlite3_finalize(insert_);
  insert_ = nullptr;
  bool committed = !failed_ && execute(db_, "COMMIT");
  // Also reached when COMMIT itself fails, since the transaction may then still be open.
  if (!committed) execute(db_, "ROLLBACK");
  release();
  return committed;
}

void SessionWriter::release() {
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

// ---- SessionStore ----

SessionStore::SessionStore(std::string path, StoreReporter report)
    : path_(std::move(path)), report_(std::move(report)) {}

// sqlite3_errmsg describes the latest call on the connection, so this must run before another call
// on `db`.
void SessionStore::report_damage(sqlite3* db) { report_unusable(sqlite3_errmsg(db)); }

void SessionStore::report_unusable(const std::string& reason) {
  if (unusable_) return;
  // Set before the reporter is looked at, so the store is given up even when there is none.
  unusable_ = true;
  if (!report_) return;
  report_("zelbar: the session store " + path_ + " cannot be used (" + reason +
          "); going on with the default settings and leaving the file as it is");
}

// SQLite's busy handler: `count` is the number of earlier calls for the same lock, 1 means try
// again and 0 gives up with SQLITE_BUSY. In steps of 50 ms the message comes at count 4 (200 ms)
// and the end at count 100 (5000 ms). busy_said_ limits the message to one for each SessionStore.
int SessionStore::wait_while_busy(void* store, int count) {
  auto* self = static_cast<SessionStore*>(store);
  int waited = count * kBusyStepMs;
  if (waited >= kBusySaidAfterMs && !self->busy_said_) {
    self->busy_said_ = true;
    if (self->report_) self->report_("#session store busy, waiting...");
  }
  if (waited >= kBusyTimeoutMs) return 0;
  sqlite3_sleep(kBusyStepMs);
  return 1;
}

sqlite3* SessionStore::open_database(int flags) {
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(path_.c_str(), &raw, flags, nullptr) != SQLITE_OK) {
    // A file that is simply absent is not reported, so a later operation may try again. The
    // message is read before the handle is closed, which SQLite requires even after a failed open.
    if (store_presence(path_) == Presence::kPresent) report_unusable(open_failure(path_, raw));
    sqlite3_close_v2(raw);
    return nullptr;
  }
  // The connection keeps a pointer to this store, so the store must outlive a SessionWriter that
  // uses it.
  sqlite3_busy_handler(raw, &SessionStore::wait_while_busy, this);
  return raw;
}

// True when the result is success; a damaged or locked file is reported.
bool SessionStore::check_statement(sqlite3* db, int result) {
  if (result == SQLITE_OK || result == SQLITE_ROW || result == SQLITE_DONE) return true;
  // Other errors fail this operation alone and leave the store open to later ones.
  if (makes_unusable(result)) report_damage(db);
  return false;
}

SessionStore::TableState SessionStore::table_state(sqlite3* db) {
  int result = SQLITE_OK;
  Statement query = prepare(db, kTableExistsSql, result);
  if (result == SQLITE_OK) {
    result = sqlite3_step(query.get());
    if (result == SQLITE_ROW) return TableState::kPresent;
    if (result == SQLITE_DONE) return TableState::kAbsent;
  }
  check_statement(db, result);
  // Relies on check_statement having just set unusable_ if the file is damaged or stayed locked.
  return unusable_ ? TableState::kDamaged : TableState::kUnavailable;
}

sqlite3* SessionStore::open_readable() {
  if (unusable_) return nullptr;
  // Without the create flag, reading does not bring a file into being.
  return open_database(SQLITE_OPEN_READONLY);
}

bool SessionStore::create_table_with_initial_values(sqlite3* db) {
  // Runs inside the caller's transaction, so a false result lets the caller roll back the table
  // together with its rows.
  if (!execute(db, kCreateTableSql)) return false;
  int result = SQLITE_OK;
  Statement insert = prepare(db, kInsertSql, result);
  if (result != SQLITE_OK) return false;
  for (const SessionRow& row : initial_session_values()) {
    sqlite3_reset(insert.get());
    bind_text(insert.get(), 1, row.session);
    bind_text(insert.get(), 2, row.value.name);
    bind_text(insert.get(), 3, kind_name(row.value.kind));
    if (row.value.kind == ValueKind::kNumber)
      sqlite3_bind_int64(insert.get(), 4, row.value.number);
    else
      bind_text(insert.get(), 4, row.value.text);
    if (sqlite3_step(insert.get()) != SQLITE_DONE) return false;
  }
  return true;
}

// Opens the store with a write transaction begun, creating the file, its
// directories and its table when they do not exist yet.
sqlite3* SessionStore::open_writable() {
  if (unusable_) return nullptr;
  // SQLite creates the file but not its directories, so they must come first.
  create_parent_directories(path_);
  sqlite3* raw = open_database(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (raw == nullptr) return nullptr;
  // Owns the connection through the early returns below, until release() hands it on.
  Db db(raw);
  // Takes the write lock now rather than at the first insert, so no other process can create the
  // table between the check and the creation below.
  if (!check_statement(raw, sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)))
    return nullptr;
  TableState state = table_state(raw);
  bool ready = state == TableState::kPresent ||
               (state == TableState::kAbsent && create_table_with_initial_values(raw));
  if (!ready) {
    execute(raw, "ROLLBACK");
    return nullptr;
  }
  // The caller receives the connection with its transaction still open and must end both.
  return db.release();
}

std::optional<SessionValues> SessionStore::open_session_for_reading(std::string_view name) {
  const std::string session = escape_session_name(name);
  SessionValues values;
  bool found = false;
  // Initial sessions are offered here only while there is no file; a file without the table gives
  // nothing.
  if (store_presence(path_) == Presence::kMissing) {
    for (SessionRow& row : initial_session_values()) {
      if (row.session != session) continue;
      values.set(std::move(row.value));
      found = true;
    }
    return found ? std::optional<SessionValues>(std::move(values)) : std::nullopt;
  }
  Db db(open_readable());
  if (!db || table_state(db.get()) != TableState::kPresent) return std::nullopt;
  int result = SQLITE_OK;
  Statement query = prepare(db.get(), kSelectSessionSql, result);
  if (result != SQLITE_OK) {
    report_damage(db.get());
    return std::nullopt;
  }
  bind_text(query.get(), 1, session);
  while ((result = sqlite3_step(query.get())) == SQLITE_ROW) {
    // Set even for a row that does not decode: the session counts as stored, and that value is
    // simply absent, so its reader falls back.
    found = true;
    if (auto value = decode_row(query.get())) values.set(std::move(*value));
  }
  // An error partway through discards the values read so far, so a session is returned whole or
  // not at all.
  if (!check_statement(db.get(), result) || !found) return std::nullopt;
  return values;
}

std::optional<SessionWriter> SessionStore::open_session_for_writing(std::string_view name) {
  sqlite3* db = open_writable();
  if (db == nullptr) return std::nullopt;
  // The writer owns `db` from here, but the pointer stays valid for report_damage because the
  // writer is still open.
  SessionWriter writer(db, escape_session_name(name));
  if (writer.failed_) {
    report_damage(db);
    return std::nullopt;  // the writer rolls back as it goes
  }
  return writer;
}

// Also true when no row matched. If there is no file yet, it is created with the initial sessions
// first; deleting one of those lasts, since they are inserted only along with the table.
bool SessionStore::delete_session(std::string_view name) {
  Db db(open_writable());
  if (!db) return false;
  int result = SQLITE_OK;
  Statement remove = prepare(db.get(), kDeleteSql, result);
  bool done = result == SQLITE_OK;
  if (done) {
    bind_text(remove.get(), 1, escape_session_name(name));
    done = sqlite3_step(remove.get()) == SQLITE_DONE;
  }
  // Finalizes the statement before the transaction ends and the connection closes.
  remove.reset();
  done = done && execute(db.get(), "COMMIT");
  if (!done) execute(db.get(), "ROLLBACK");
  return done;
}

std::vector<std::string> SessionStore::enumerate_sessions() {
  std::vector<std::string> names;
  std::set<std::string> seen;
  // Skips the empty name and repeats, comparing escaped names and returning unescaped ones.
  auto add = [&](const std::string& session) {
    if (session.empty() || !seen.insert(session).second) return;
    names.push_back(unescape_session_name(session));
  };
  if (store_presence(path_) == Presence::kMissing) {
    for (const SessionRow& row : initial_session_values()) add(row.session);
    return names;
  }
  Db db(open_readable());
  if (!db || table_state(db.get()) != TableState::kPresent) return names;
  int result = SQLITE_OK;
  Statement query = prepare(db.get(), kSelectNamesSql, result);
  if (result != SQLITE_OK) {
    report_damage(db.get());
    return names;
  }
  while ((result = sqlite3_step(query.get())) == SQLITE_ROW) add(column_string(query.get(), 0));
  // Unlike a session read, an error here keeps the names already collected.
  check_statement(db.get(), result);
  return names;
}

}  // namespace zelbar
