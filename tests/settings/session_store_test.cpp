/*
 * Checks the session store on a real database file, from its first creation to files it must
 * refuse. Writers collect values and commit them on close; readers return typed values or a
 * default. The fixture gives each test its own directory and gathers the store's messages in
 * reports_, so tests can count them. Some tests prepare or inspect the file with direct SQL or
 * plain file access, to check what is really on disk and not only what the store says.
 */
#include "settings/session_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "settings_fixtures.h"

namespace zelbar {
namespace {

using testing::dump_rows;
using testing::read_file;
using testing::run_sql;
using testing::TempDir;
using testing::write_file;

// True for a directory as well as a file; a failing stat counts as absent.
bool exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

class SessionStoreTest : public ::testing::Test {
 protected:
  // Neither config nor zelbar exists at first. Tests that put something in the store's place must
  // create both levels themselves, since mkdir makes one at a time.
  std::string store_path() const { return dir_.file("config/zelbar/sessions.sqlite3"); }
  SessionStore make_store() {
    // The callback holds a pointer to the fixture, so the store must not outlive the test that
    // made it.
    return SessionStore(store_path(), [this](const std::string& m) { reports_.push_back(m); });
  }
  void write_session(SessionStore& store, const std::string& name, const std::string& host) {
    auto writer = store.open_session_for_writing(name);
    ASSERT_TRUE(writer.has_value());
    writer->write_number_value("Present", 1);
    writer->write_text_value("HostName", host);
    ASSERT_TRUE(writer->close());
  }

  TempDir dir_;
  std::vector<std::string> reports_;
};

// While no file exists, reads are answered from the built-in MUME session, and reading must not
// create even the directory.
TEST_F(SessionStoreTest, MissingStoreReadsAsItsInitialContentsAndCreatesNothing) {
  SessionStore store = make_store();
  EXPECT_FALSE(store.open_session_for_reading("Default Settings").has_value());
  auto mume = store.open_session_for_reading("MUME");
  ASSERT_TRUE(mume.has_value());
  std::string host;
  EXPECT_TRUE(mume->read_text_value("HostName", 512, "", host));
  EXPECT_EQ(host, "mume.org");
  EXPECT_EQ(mume->read_number_value("PortNumber", 23), 4242);
  EXPECT_EQ(store.enumerate_sessions(), std::vector<std::string>{"MUME"});
  EXPECT_FALSE(exists(dir_.file("config")));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(SessionStoreTest, FirstWriteCreatesTheDirectoriesAndTheInitialSession) {
  SessionStore store = make_store();
  write_session(store, "my.mud 1", "example.org");
  // The first write adds four MUME rows besides the two it was asked for. The session column holds
  // the escaped key, so the space in the name shows as %20.
  EXPECT_EQ(dump_rows(store_path()),
            "MUME|HostName|text|mume.org\n"
            "MUME|PortNumber|number|4242\n"
            "MUME|Present|number|1\n"
            "MUME|Protocol|text|telnet\n"
            "my.mud%201|HostName|text|example.org\n"
            "my.mud%201|Present|number|1\n");
  struct stat info {};
  ASSERT_EQ(stat(dir_.file("config/zelbar").c_str(), &info), 0);
  // Masks off the file type bits; the directory must be open to its owner only.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // A deleted initial session stays deleted.
  EXPECT_TRUE(store.delete_session("MUME"));
  EXPECT_EQ(store.enumerate_sessions(), std::vector<std::string>{"my.mud 1"});
}

// The kind column selects which read may succeed. Within the number kind the text '42' still
// converts, but '4x' and 5000000000 give the caller's default of -1.
TEST_F(SessionStoreTest, AValueOfTheOtherKindReadsAsTheDefault) {
  SessionStore store = make_store();
  write_session(store, "S", "h");
  // Rows as a user or a tool might write them: (kind, SQL value, as number, as text).
  const struct {
    const char* kind;
    const char* sql_value;
    int number;
    const char* text;
  } cases[] = {
      {"number", "42", 42, "dflt"},
      {"number", "-7", -7, "dflt"},
      {"number", "'42'", 42, "dflt"},  // a decimal text is still a number
      {"number", "'4x'", -1, "dflt"},
      {"number", "5000000000", -1, "dflt"},  // beyond 32 bits
      {"number", "NULL", -1, "dflt"},
      {"text", "'42'", -1, "42"},
      {"text", "42", -1, "42"},
      {"text", "NULL", -1, "dflt"},
      {"other", "'x'", -1, "dflt"},
  };
  int row = 0;
  for (const auto& c : cases) {
    std::string name = "V" + std::to_string(row++);
    // The value is inserted without added quotes, so a case chooses its own SQL type: 42, '42' or
    // NULL.
    ASSERT_EQ(run_sql(store_path(), "INSERT INTO session_values VALUES('S', '" + name + "', '" +
                                        c.kind + "', " + c.sql_value + ")"),
              "");
  }
  auto values = store.open_session_for_reading("S");
  ASSERT_TRUE(values.has_value());
  // Restarts the count so that V0, V1 and the rest match the rows inserted by the first loop.
  row = 0;
  for (const auto& c : cases) {
    std::string name = "V" + std::to_string(row++);
    std::string text;
    EXPECT_EQ(values->read_number_value(name, -1), c.number) << c.kind << " " << c.sql_value;
    values->read_text_value(name, 64, "dflt", text);
    EXPECT_EQ(text, c.text) << c.kind << " " << c.sql_value;
  }
}

// The size passed in includes the NUL: with 4, "abc" fits and "abcd" does not. The default is cut
// to the same limit, so "fallback" comes back as "fal".
TEST_F(SessionStoreTest, ATextMustFitWithItsNul) {
  SessionValues values;
  values.set(StoredValue::of_text("T", "abc"));
  values.set(StoredValue::of_text("Long", "abcd"));
  // The length of 7 keeps the bytes after the NUL in the value; reading stops at the NUL, so only
  // "ab" has to fit.
  values.set(StoredValue::of_text("Nul", std::string("ab\0cdef", 7)));
  std::string out;
  EXPECT_TRUE(values.read_text_value("T", 4, "xyz", out));
  EXPECT_EQ(out, "abc");
  EXPECT_FALSE(values.read_text_value("Long", 4, "fallback", out));
  EXPECT_EQ(out, "fal");  // the default, cut to the field
  EXPECT_TRUE(values.read_text_value("Nul", 4, "", out));
  EXPECT_EQ(out, "ab");
  EXPECT_FALSE(values.read_text_value("Missing", 4, "d", out));
  EXPECT_EQ(out, "d");
}

TEST_F(SessionStoreTest, ASaveIsOneTransaction) {
  SessionStore store = make_store();
  // Written first so that the second store has a committed session to read while New is still
  // pending.
  write_session(store, "Old", "h");
  auto writer = store.open_session_for_writing("New");
  ASSERT_TRUE(writer.has_value());
  writer->write_number_value("Present", 1);
  writer->write_text_value("HostName", "half-written");
  SessionStore other(store_path());
  EXPECT_FALSE(other.open_session_for_reading("New").has_value());
  EXPECT_TRUE(other.open_session_for_reading("Old").has_value());
  // Closing is what commits: the second store finds New only after this call.
  EXPECT_TRUE(writer->close());
  EXPECT_TRUE(other.open_session_for_reading("New").has_value());
}

TEST_F(SessionStoreTest, ADamagedFileIsReportedOnceAndNeverOverwritten) {
  ASSERT_EQ(mkdir(dir_.file("config").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(dir_.file("config/zelbar").c_str(), 0700), 0);
  const std::string garbage(4096, 'G');
  write_file(store_path(), garbage);
  SessionStore store = make_store();
  // The built-in MUME session stands in for a missing file only. With a damaged one it must not
  // appear, or the user would seem to have lost the other sessions.
  EXPECT_FALSE(store.open_session_for_reading("MUME").has_value());
  EXPECT_FALSE(store.open_session_for_writing("X").has_value());
  EXPECT_FALSE(store.delete_session("MUME"));
  EXPECT_TRUE(store.enumerate_sessions().empty());
  EXPECT_FALSE(store.open_session_for_reading("X").has_value());
  // Five failed operations must give a single message, so the store has to remember that it has
  // already reported.
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_NE(reports_[0].find(store_path()), std::string::npos) << reports_[0];
  EXPECT_EQ(read_file(store_path()), garbage);
  // SQLite uses this name for its rollback journal; one left here would show that a write had been
  // started.
  EXPECT_FALSE(exists(store_path() + "-journal"));
}

// The file is a valid database whose table has the expected name but other columns, so opening it
// is not enough to accept it. The byte comparison shows that the refused write changed nothing.
TEST_F(SessionStoreTest, AForeignTableLayoutIsReportedAndLeftAlone) {
  ASSERT_EQ(mkdir(dir_.file("config").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(dir_.file("config/zelbar").c_str(), 0700), 0);
  ASSERT_EQ(run_sql(store_path(), "CREATE TABLE session_values(a, b); INSERT INTO session_values VALUES(1, 2)"), "");
  const std::string before = read_file(store_path());
  SessionStore store = make_store();
  EXPECT_FALSE(store.open_session_for_reading("A").has_value());
  EXPECT_FALSE(store.open_session_for_writing("A").has_value());
  EXPECT_EQ(reports_.size(), 1u);
  EXPECT_EQ(read_file(store_path()), before);
}

TEST_F(SessionStoreTest, ADirectoryInTheStoresPlaceIsReportedOnceAndLeftAlone) {
  // A directory where the file should be cannot be opened as a database.
  ASSERT_EQ(mkdir(dir_.file("config").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(dir_.file("config/zelbar").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(store_path().c_str(), 0700), 0);
  SessionStore store = make_store();
  EXPECT_FALSE(store.open_session_for_reading("MUME").has_value());
  EXPECT_TRUE(store.enumerate_sessions().empty());
  EXPECT_FALSE(store.open_session_for_writing("X").has_value());
  ASSERT_EQ(reports_.size(), 1u);
  // Compares the whole message, including the system's own text for the error, so a change of
  // wording must be made here too.
  EXPECT_EQ(reports_[0], "zelbar: the session store " + store_path() +
                             " cannot be used (Is a directory); going on with the default settings and leaving the "
                             "file as it is");
}

TEST_F(SessionStoreTest, AnExistingEmptyFileBecomesAStoreOnFirstWrite) {
  ASSERT_EQ(mkdir(dir_.file("config").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(dir_.file("config/zelbar").c_str(), 0700), 0);
  write_file(store_path(), "");
  SessionStore store = make_store();
  // An empty file lists nothing, unlike a missing one, which lists MUME. The first write then adds
  // MUME along with A.
  EXPECT_TRUE(store.enumerate_sessions().empty());
  write_session(store, "A", "h");
  EXPECT_EQ(store.enumerate_sessions(), (std::vector<std::string>{"A", "MUME"}));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(SessionStoreTest, EnumerationUnescapesAndLeavesOutTheEmptyName) {
  SessionStore store = make_store();
  write_session(store, "caf\xE9", "h");
  write_session(store, ".hidden", "h");
  write_session(store, "", "h");
  // The expected order follows byte values: the dot is 0x2E, M is 0x4D and c is 0x63. The session
  // with the empty name is left out here, yet it can still be opened.
  EXPECT_EQ(store.enumerate_sessions(), (std::vector<std::string>{".hidden", "MUME", "caf\xE9"}));
  EXPECT_TRUE(store.open_session_for_reading("").has_value());
  EXPECT_TRUE(store.delete_session(".hidden"));
  EXPECT_FALSE(store.open_session_for_reading(".hidden").has_value());
  EXPECT_TRUE(store.open_session_for_reading("caf\xE9").has_value());
}

}  // namespace
}  // namespace zelbar
