/*
 * Checks the list of session names built from a store and the ordering behind it. Sessions are
 * written through a real store in a temporary directory, then build_session_list is compared with
 * the exact expected order. The comparison function is also tested alone, on pairs that are
 * awkward to arrange through a store.
 */
#include "settings/session_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings_fixtures.h"

namespace zelbar {
namespace {

using List = std::vector<std::string>;

// The ASSERT macros return from this helper only, so the calling test goes on after a failure
// here.
void store_session(SessionStore& store, const std::string& name) {
  auto writer = store.open_session_for_writing(name);
  ASSERT_TRUE(writer.has_value());
  writer->write_number_value("Present", 1);
  ASSERT_TRUE(writer->close());
}

TEST(SessionList, DefaultSettingsFirstThenByUnsignedBytes) {
  testing::TempDir dir;
  SessionStore store(dir.file("s.sqlite3"));
  for (const char* name : {"zeta", "Default Settings", "Alpha", "caf\xE9", "Alp", "alpha"})
    store_session(store, name);
  // The first write also created the initial MUME session, which would otherwise appear between
  // caf\xE9's group and the capitals.
  ASSERT_TRUE(store.delete_session("MUME"));
  EXPECT_EQ(build_session_list(store),
            (List{"Default Settings", "Alp", "Alpha", "alpha", "caf\xE9", "zeta"}));
}

TEST(SessionList, AnEmptyStoreStillListsDefaultSettings) {
  testing::TempDir dir;
  SessionStore store(dir.file("s.sqlite3"));
  ASSERT_TRUE(store.delete_session("MUME"));  // creates the store, then empties it
  EXPECT_EQ(build_session_list(store), List{"Default Settings"});
}

TEST(SessionList, AStoreNotYetCreatedListsItsInitialSession) {
  testing::TempDir dir;
  SessionStore store(dir.file("never/s.sqlite3"));
  EXPECT_EQ(build_session_list(store), (List{"Default Settings", "MUME"}));
}

// Equal names must give false, as a strict ordering for sorting requires; a shorter name sorts
// before a longer one that begins with it.
TEST(SessionList, NameOrder) {
  // Table of (a, b, a before b).
  const struct {
    const char* a;
    const char* b;
    bool less;
  } cases[] = {
      {"Default Settings", "!", true},
      {"!", "Default Settings", false},
      {"Default Settings", "Default Settings", false},
      {"Default Setting", "Default Settings", false},  // only the exact name is special
      {"A", "a", true},
      {"ab", "abc", true},
      {"abc", "ab", false},
      {"z", "\xE9", true},  // bytes compare unsigned
      {"\x7F", "\x80", true},
  };
  for (const auto& c : cases) EXPECT_EQ(session_name_less(c.a, c.b), c.less) << c.a << " < " << c.b;
}

}  // namespace
}  // namespace zelbar
