// The stored-session rules against a store in a temporary directory.
#include "dialog/stored_sessions.h"

#include <gtest/gtest.h>

#include "settings/settings_fixtures.h"

namespace zelbar {
namespace {

using testing::TempDir;
using testing::test_defaults;

// Tests StoredSessions without a dialog: the list of names, and loading, saving and removing by
// row number. Row 0 is "Default Settings" and -1 means that nothing is chosen. The fixture's
// store() and stored() go through settings_ directly, so a test can prepare the store before it
// builds its StoredSessions and check the outcome without relying on the class under test.
class StoredSessionsTest : public ::testing::Test {
 protected:
  StoredSessionsTest()
      : store_(dir_.file("sessions.sqlite3"), [this](const std::string& m) { reports_.push_back(m); }),
        settings_(store_, test_defaults()) {}

  void store(const std::string& name, const std::string& host, int port) {
    SessionConfig config = test_defaults();
    config.HostName = host;
    config.PortNumber = port;
    ASSERT_TRUE(settings_.save_session_settings(name, true, config));
  }

  SessionConfig stored(const std::string& name) {
    SessionConfig config = test_defaults();
    EXPECT_TRUE(settings_.load_session_settings(name, config)) << name;
    return config;
  }

  TempDir dir_;
  // Declared before store_, whose callback appends to it, so it exists before the store is built
  // and outlives it.
  std::vector<std::string> reports_;
  SessionStore store_;
  SessionSettings settings_;
};

TEST_F(StoredSessionsTest, DefaultSettingsHeadsTheSortedList) {
  store("zebra", "z.example", 1);
  store("Apple", "a.example", 2);
  StoredSessions sessions(store_, settings_);
  // "MUME" was not stored by the test; the store offers it from the start.
  EXPECT_EQ(sessions.names(), (std::vector<std::string>{"Default Settings", "Apple", "MUME", "zebra"}));
}

TEST_F(StoredSessionsTest, LoadFillsTheSettingsAndNamesTheField) {
  StoredSessions sessions(store_, settings_);
  SessionConfig config = test_defaults();
  EXPECT_EQ(sessions.load(-1, config), std::nullopt);
  // Two names are listed, so the valid rows are 0 and 1, and 2 is the first one past the end. A
  // refused row leaves config as it was.
  EXPECT_EQ(sessions.load(2, config), std::nullopt);
  EXPECT_EQ(config, test_defaults());

  EXPECT_EQ(sessions.load(1, config), "MUME");
  EXPECT_EQ(config.HostName, "mume.org");
  EXPECT_EQ(config.PortNumber, 4242);
  config.TermWidth = 132;
  // An empty string is a successful load and differs from nullopt, which is a refusal. The width
  // going from 132 back to 80 proves that the settings were replaced.
  EXPECT_EQ(sessions.load(0, config), "");  // "Default Settings" empties the field
  EXPECT_EQ(config.TermWidth, 80);
}

TEST_F(StoredSessionsTest, SaveByNameFieldOrByTheChosenEntry) {
  StoredSessions sessions(store_, settings_);
  SessionConfig config = test_defaults();
  config.HostName = "new.example";
  config.TermHeight = 40;
  // Neither a typed name nor a row says where to save.
  EXPECT_FALSE(sessions.save("", -1, config));
  EXPECT_TRUE(sessions.save("Mine", -1, config));
  EXPECT_EQ(sessions.names(), (std::vector<std::string>{"Default Settings", "MUME", "Mine"}));
  EXPECT_EQ(stored("Mine").HostName, "new.example");

  config.TermHeight = 50;
  // Row 2 is "Mine" in the list checked above. The height of 50 shows that an existing session is
  // overwritten.
  EXPECT_TRUE(sessions.save("", 2, config));  // the field is empty: the chosen entry's name
  EXPECT_EQ(stored("Mine").TermHeight, 50);
}

TEST_F(StoredSessionsTest, SavingDefaultSettingsKeepsItsHostPortAndProtocol) {
  store("Default Settings", "kept.example", 4000);
  StoredSessions sessions(store_, settings_);
  SessionConfig config = test_defaults();
  config.HostName = "other.example";
  config.PortNumber = 9;
  config.Protocol = kProtocolRaw;
  config.TermWidth = 100;
  EXPECT_TRUE(sessions.save("", 0, config));
  SessionConfig after = stored("Default Settings");
  // Only the width comes from config; the other three values are those already in the store.
  EXPECT_EQ(after.HostName, "kept.example");
  EXPECT_EQ(after.PortNumber, 4000);
  EXPECT_EQ(after.Protocol, kProtocolTelnet);
  EXPECT_EQ(after.TermWidth, 100);
  // Typed by hand, the name is the same session and the same rule.
  config.HostName = "typed.example";
  EXPECT_TRUE(sessions.save("Default Settings", -1, config));
  EXPECT_EQ(stored("Default Settings").HostName, "kept.example");
}

TEST_F(StoredSessionsTest, DeleteRefusesNothingChosenAndDefaultSettings) {
  store("Default Settings", "kept.example", 4000);
  StoredSessions sessions(store_, settings_);
  EXPECT_FALSE(sessions.remove(-1));
  EXPECT_FALSE(sessions.remove(0));
  EXPECT_EQ(stored("Default Settings").HostName, "kept.example");
  // Row 1 is "MUME". Once removed it is gone from the store as well as from the list, so loading
  // it fails below.
  EXPECT_TRUE(sessions.remove(1));
  EXPECT_EQ(sessions.names(), (std::vector<std::string>{"Default Settings"}));
  SessionConfig config = test_defaults();
  EXPECT_FALSE(settings_.load_session_settings("MUME", config));
}

TEST_F(StoredSessionsTest, SaveTheStoreRefusesIsFalse) {
  // A store that is not a database cannot take the save.
  testing::write_file(store_.path(), "not a database");
  // store_ and settings_ were built before the file was overwritten. Building StoredSessions on it
  // must still work, and the failure has to come back as the result of save().
  StoredSessions sessions(store_, settings_);
  EXPECT_FALSE(sessions.save("Mine", -1, test_defaults()));
}

}  // namespace
}  // namespace zelbar
