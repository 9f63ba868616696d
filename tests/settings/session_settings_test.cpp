/*
 * Checks how session settings travel between a SessionConfig and the named rows of a store: what a
 * save writes, in which form and order, and what a load makes of rows that are missing, malformed
 * or too long. The fixture gives each test its own store in a temporary directory. A test puts
 * rows in directly with store_values or through save_session_settings, then loads them back and
 * compares whole records or single fields. The settings object also remembers a current session
 * name, which a successful load sets and a failed one leaves alone.
 */
#include "settings/session_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/session_name.h"
#include "settings_fixtures.h"

namespace zelbar {
namespace {

using testing::every_field_changed;
using testing::TempDir;
using testing::test_defaults;

class SessionSettingsTest : public ::testing::Test {
 protected:
  // Initialisation follows the order in which the members are declared, not this list: dir_ must
  // come before store_, and store_ before settings_, since each is built from the one before.
  // Destruction runs backwards, so the directory goes last.
  SessionSettingsTest() : store_(dir_.file("sessions.sqlite3")), settings_(store_, test_defaults()) {}

  // Stores a session holding exactly the given values.
  void store_values(const std::string& session, const std::vector<StoredValue>& values) {
    // An ASSERT that fails in here returns from this helper only; the calling test carries on and
    // fails again at its load.
    auto writer = store_.open_session_for_writing(session);
    ASSERT_TRUE(writer.has_value());
    for (const StoredValue& value : values) {
      if (value.kind == ValueKind::kNumber)
        writer->write_number_value(value.name, value.number);
      else
        writer->write_text_value(value.name, value.text);
    }
    ASSERT_TRUE(writer->close());
  }

  // Loads into a record whose fields all differ from the defaults, so a field that the load leaves
  // untouched cannot pass for one set to its default.
  SessionConfig load(const std::string& session) {
    SessionConfig config = every_field_changed();
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which does not compile
    // in a function returning a SessionConfig.
    EXPECT_TRUE(settings_.load_session_settings(session, config)) << session;
    return config;
  }

  TempDir dir_;
  SessionStore store_;
  SessionSettings settings_;
};

// The row Present carries no setting, so this session exists but says nothing about any field, and
// the load must reset them all.
TEST_F(SessionSettingsTest, ASessionWithOnlyPresentLoadsEveryDefault) {
  store_values("Bare", {StoredValue::of_number("Present", 1)});
  EXPECT_EQ(load("Bare"), test_defaults());
  EXPECT_EQ(settings_.current_session_name(), "Bare");
}

TEST_F(SessionSettingsTest, AMissingSessionLoadsEveryDefaultAndKeepsTheCurrentName) {
  store_values("Known", {StoredValue::of_number("Present", 1)});
  SessionConfig config = every_field_changed();
  ASSERT_TRUE(settings_.load_session_settings("Known", config));
  // A failed load still writes to the record: it returns false with every field at its default.
  // The current name stays "Known", so a later save under that name does not go to a session that
  // was never found.
  EXPECT_FALSE(settings_.load_session_settings("Unknown", config));
  EXPECT_EQ(config, test_defaults());
  EXPECT_EQ(settings_.current_session_name(), "Known");
}

// A text too long for its field is dropped whole on load, not cut: 40 characters of TerminalType
// give "xterm", while 31 characters of TerminalSpeed still fit and are kept. Colour2 begins with a
// readable "1,2,3", but its 30 trailing spaces make it 35 characters long, so it too falls back to
// the default.
TEST_F(SessionSettingsTest, StoredValuesThatDoNotFitTheirFieldLoadAsTheDefault) {
  store_values("S", {
                        StoredValue::of_number("Present", 1),
                        StoredValue::of_text("TerminalType", std::string(40, 'v')),
                        StoredValue::of_text("TerminalSpeed", std::string(31, '9')),
                        StoredValue::of_text("HostName", std::string(512, 'h')),
                        StoredValue::of_text("PortNumber", "4000"),  // wrong kind
                        StoredValue::of_number("Font", 3),           // wrong kind
                        StoredValue::of_text("Colour2", "1,2,3" + std::string(30, ' ')),
                    });
  SessionConfig config = load("S");
  EXPECT_EQ(config.TerminalType, "xterm");
  EXPECT_EQ(config.TerminalSpeed, std::string(31, '9'));
  EXPECT_EQ(config.HostName, "");
  EXPECT_EQ(config.PortNumber, 23);
  EXPECT_EQ(config.Font, "FixedSys");
  EXPECT_EQ(config.Colour[2], (Rgb{0, 0, 0}));
}

// Only "raw" selects protocol 0 here; an unknown name such as "ssh", or a row of the wrong kind,
// ends as 1, which is also the default. Likewise the unknown cipher "aes" ends as 3des.
TEST_F(SessionSettingsTest, ProtocolAndCipherNames) {
  const struct {
    StoredValue stored;
    int protocol;
  } protocols[] = {
      {StoredValue::of_text("Protocol", "telnet"), 1},
      {StoredValue::of_text("Protocol", "Telnet"), 1},
      {StoredValue::of_text("Protocol", "raw"), 0},
      {StoredValue::of_text("Protocol", "ssh"), 1},
      {StoredValue::of_number("Protocol", 0), 1},  // a number names nothing
  };
  for (const auto& c : protocols) {
    store_values("P", {StoredValue::of_number("Present", 1), c.stored});
    EXPECT_EQ(load("P").Protocol, c.protocol) << c.stored.text << c.stored.number;
  }
  store_values("P", {StoredValue::of_text("Cipher", "blowfish")});
  EXPECT_EQ(load("P").Cipher, kCipherBlowfish);
  store_values("P", {StoredValue::of_text("Cipher", "aes")});
  EXPECT_EQ(load("P").Cipher, kCipher3des);
}

// One field has two stored names, and RemoteCommand decides. A session holding only RemoteCmd
// loads an empty command, so code that writes these rows must not leave out the second name.
TEST_F(SessionSettingsTest, RemoteCommandIsTheValueKept) {
  store_values("R", {StoredValue::of_text("RemoteCmd", "first"),
                     StoredValue::of_text("RemoteCommand", "second")});
  EXPECT_EQ(load("R").RemoteCmd, "second");
  store_values("Only", {StoredValue::of_text("RemoteCmd", "first")});
  EXPECT_EQ(load("Only").RemoteCmd, "");
}

TEST_F(SessionSettingsTest, AColourWithoutThreeNumbersKeepsItsValue) {
  store_values("C", {StoredValue::of_text("Colour3", "bright"),
                     StoredValue::of_text("Colour4", "10,20,30")});
  // The load helper is not used because the result depends on what the record held before the
  // call: the malformed Colour3 must leave 1,2,3 in place, while the missing Colour5 must replace
  // 7,7,7.
  SessionConfig config = test_defaults();
  config.Colour[3] = {1, 2, 3};
  config.Colour[5] = {7, 7, 7};
  ASSERT_TRUE(settings_.load_session_settings("C", config));
  EXPECT_EQ(config.Colour[3], (Rgb{1, 2, 3}));     // malformed: left as it was
  EXPECT_EQ(config.Colour[4], (Rgb{10, 20, 30}));
  EXPECT_EQ(config.Colour[5], (Rgb{0, 255, 0}));   // missing: the default
}

// A stored empty text turns the typed text's colour off; only a session
// that never stored one reads the default.
TEST_F(SessionSettingsTest, EchoColourReadsItsStoredTextTheDefaultOrNone) {
  // The two optionals mean different things: no stored value means that no row is written, while
  // no loaded value means that the colour is off. An unreadable text gives the default here,
  // unlike the numbered colours, which keep what the record held.
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    std::optional<Rgb> loaded;
  };
  const Case cases[] = {
      {"Missing", std::nullopt, kDefaultEchoColour},
      {"Empty", "", std::nullopt},
      {"Blank", "  ", std::nullopt},
      {"Colour", "1,2,3", Rgb{1, 2, 3}},
      {"Unreadable", "yellow", kDefaultEchoColour},
  };
  for (const Case& c : cases) {
    std::vector<StoredValue> values = {StoredValue::of_number("Present", 1)};
    if (c.stored) values.push_back(StoredValue::of_text("EchoColour", *c.stored));
    store_values(c.name, values);
    EXPECT_EQ(load(c.name).EchoColour, c.loaded) << c.name;
  }
  // The save has to write an empty text for a colour that is off. If it left the row out, the next
  // load would take the session for one that never stored a colour and turn the default back on.
  SessionConfig none = test_defaults();
  none.EchoColour.reset();
  ASSERT_TRUE(settings_.save_session_settings("Saved", true, none));
  EXPECT_NE(testing::dump_rows(store_.path()).find("Saved|EchoColour|text|\n"), std::string::npos);
  EXPECT_EQ(load("Saved").EchoColour, std::nullopt);
}

// In memory a tab parts name from value. In the row an equals sign does, each entry ends with a
// comma, and a comma inside a value gets a backslash: the second entry, B with x,y, becomes B=x\,y
// followed by its closing comma.
TEST_F(SessionSettingsTest, EnvironmentIsStoredEscapedAndReadBack) {
  SessionConfig config = test_defaults();
  config.Environment = {"A\t1", "B\tx,y"};
  ASSERT_TRUE(settings_.save_session_settings("E", true, config));
  EXPECT_NE(testing::dump_rows(store_.path()).find("E|Environment|text|A=1,B=x\\,y,\n"),
            std::string::npos);
  EXPECT_EQ(load("E").Environment, config.Environment);
}

TEST_F(SessionSettingsTest, ASaveWritesPresentAndEveryFieldInItsOrder) {
  std::vector<std::string> expected = {
      "Present", "HostName", "PortNumber", "Protocol", "CloseOnExit", "WarnOnClose",
      "PingInterval", "TerminalType", "TerminalSpeed", "Environment", "UserName", "NoPTY",
      "Compression", "ConnectTimeout", "UseTLS", "TLSFingerprint", "GmcpModules", "AgentFwd", "RemoteCmd", "Cipher", "AuthTIS", "SshProt", "BuggyMAC",
      "PublicKeyFile", "RemoteCommand", "RFCEnviron", "BackspaceIsDelete", "RXVTHomeEnd",
      "LinuxFunctionKeys", "NoApplicationKeys", "NoApplicationCursors", "ApplicationCursorKeys",
      "ApplicationKeypad", "NetHackKeypad", "AltF4", "AltSpace", "AltOnly", "ComposeKey",
      "LdiscTerm", "AlwaysOnTop", "BlinkCur", "Beep", "ScrollbackLines", "DECOriginMode",
      "AutoWrapMode", "LFImpliesCR", "WinNameAlways", "WinTitle", "TermWidth", "TermHeight",
      "Font", "FontIsBold", "FontCharSet", "FontHeight", "FontVTMode", "TryPalette",
      "BoldAsColour"};
  for (int i = 0; i < 22; ++i) expected.push_back("Colour" + std::to_string(i));
  expected.push_back("EchoColour");
  expected.push_back("MouseIsXterm");
  // One row covers 32 entries, so the 256 make eight rows: Wordness0, Wordness32 and so on up to
  // Wordness224.
  for (int n = 0; n < 256; n += 32) expected.push_back("Wordness" + std::to_string(n));
  for (const char* name : {"KoiWinXlat", "88592Xlat", "88592-CP852", "CharacterSet", "PreferUTF8", "CapsLockCyr", "ScrollBar",
                           "ScrollOnKey", "ScrollOnDisp", "LockSize", "BCE", "BlinkText",
                           "WendleDir", "WendlePager", "WendleEditor", "WendleConfig", "WendleTmp",
                           "WendleExit", "MenuBar", "ProgramTimeout", "LineHoldMs"})
    expected.push_back(name);

  auto names = [](const std::vector<StoredValue>& values) {
    std::vector<std::string> out;
    for (const StoredValue& value : values) out.push_back(value.name);
    return out;
  };
  SessionConfig config = every_field_changed();
  EXPECT_EQ(names(stored_session_values(config, true)), expected);
  // Removes positions 1 to 3, HostName, PortNumber and Protocol, which are not written when the
  // flag is false. Present at position 0 stays.
  expected.erase(expected.begin() + 1, expected.begin() + 4);
  EXPECT_EQ(names(stored_session_values(config, false)), expected);
}

// Out-of-range values are normalised on the way out: 5 and -1 are both stored as 1, and cipher 7
// as "3des". The unknown protocol 3 is saved as "raw", whereas an unknown protocol name loads as
// telnet.
TEST_F(SessionSettingsTest, StoredFormsOfSpecialFields) {
  SessionConfig config = test_defaults();
  config.CloseOnExit = 5;
  config.WarnOnClose = -1;
  config.Protocol = 3;
  config.Cipher = 7;
  config.Colour[0] = {1, 2, 3};
  std::vector<StoredValue> values = stored_session_values(config, true);
  // Returns a copy, or a default StoredValue when the name is absent, so a missing row shows up as
  // a failed comparison.
  auto find = [&](const std::string& name) {
    for (const StoredValue& value : values)
      if (value.name == name) return value;
    return StoredValue{};
  };
  EXPECT_EQ(find("Present"), StoredValue::of_number("Present", 1));
  EXPECT_EQ(find("CloseOnExit"), StoredValue::of_number("CloseOnExit", 1));
  EXPECT_EQ(find("WarnOnClose"), StoredValue::of_number("WarnOnClose", 1));
  EXPECT_EQ(find("Protocol"), StoredValue::of_text("Protocol", "raw"));
  EXPECT_EQ(find("Cipher"), StoredValue::of_text("Cipher", "3des"));
  EXPECT_EQ(find("Colour0"), StoredValue::of_text("Colour0", "1,2,3"));
  EXPECT_EQ(find("Wordness0"), StoredValue::of_text("Wordness0", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"));
}

TEST_F(SessionSettingsTest, SaveThenLoadKeepsEveryField) {
  // The record used below differs from the defaults in every stored value,
  // so a field the save or the load forgets shows up.
  std::vector<StoredValue> changed = stored_session_values(every_field_changed(), true);
  std::vector<StoredValue> defaults = stored_session_values(test_defaults(), true);
  ASSERT_EQ(changed.size(), defaults.size());
  // Starts at 1 because row 0 is Present, which is the same for both records. Pairing rows by
  // index relies on the equal sizes checked above and on the fixed order of the save.
  for (std::size_t i = 1; i < changed.size(); ++i) EXPECT_NE(changed[i], defaults[i]) << changed[i].name;

  ASSERT_TRUE(settings_.save_session_settings("Everything", true, every_field_changed()));
  // Starts from the defaults, the opposite of the load helper, because here a forgotten field must
  // differ from the changed record.
  SessionConfig config = test_defaults();
  ASSERT_TRUE(settings_.load_session_settings("Everything", config));
  EXPECT_EQ(config, every_field_changed());
}

TEST_F(SessionSettingsTest, SavingDefaultSettingsFromTheDialogKeepsItsHost) {
  SessionConfig stored = test_defaults();
  stored.HostName = "kept.example.org";
  stored.PortNumber = 4000;
  stored.Protocol = kProtocolRaw;
  ASSERT_TRUE(settings_.save_session_settings("Default Settings", true, stored));

  SessionConfig edited = every_field_changed();
  // Saving with false must leave the three host rows as they were, neither overwriting nor
  // deleting them; the load below would otherwise show the edited host or the default one.
  ASSERT_TRUE(settings_.save_session_settings("Default Settings", false, edited));
  SessionConfig loaded = test_defaults();
  ASSERT_TRUE(settings_.load_startup_settings(loaded));
  EXPECT_EQ(settings_.current_session_name(), "Default Settings");
  EXPECT_EQ(loaded.HostName, "kept.example.org");
  EXPECT_EQ(loaded.PortNumber, 4000);
  EXPECT_EQ(loaded.Protocol, kProtocolRaw);
  // Takes over the three fields meant to differ, so that comparing whole records proves that every
  // other edited field was saved.
  edited.HostName = loaded.HostName;
  edited.PortNumber = loaded.PortNumber;
  edited.Protocol = loaded.Protocol;
  EXPECT_EQ(loaded, edited);

  // The save at exit includes the host.
  edited.HostName = "exit.example.org";
  // Uses the name that load_startup_settings made current, so the save goes back to the session
  // the program started from.
  ASSERT_TRUE(settings_.save_session_settings(settings_.current_session_name(), true, edited));
  ASSERT_TRUE(settings_.load_startup_settings(loaded));
  EXPECT_EQ(loaded.HostName, "exit.example.org");
}

TEST_F(SessionSettingsTest, TextsLongerThanTheirFieldAreCutOnSave) {
  SessionConfig config = test_defaults();
  config.UserName = std::string(40, 'u');
  // The explicit length 5 keeps the NUL and the "cd" after it in the string; the save then stops
  // at the NUL and stores "ab". The 40-character user name is cut to 31, which the load accepts
  // instead of dropping it as too long.
  config.WinTitle = std::string("ab\0cd", 5);
  ASSERT_TRUE(settings_.save_session_settings("Cut", true, config));
  SessionConfig loaded = load("Cut");
  EXPECT_EQ(loaded.UserName, std::string(31, 'u'));
  EXPECT_EQ(loaded.WinTitle, "ab");
}

// The file check also covers the fixture: constructing the store and the settings must not create
// the file either.
TEST_F(SessionSettingsTest, AnEmptyNameSavesNothing) {
  EXPECT_FALSE(settings_.save_session_settings("", true, test_defaults()));
  EXPECT_EQ(testing::read_file(store_.path()), "");  // not even created
}

// Nothing is stored first: the session comes with a new store. Putting host and port back to ""
// and 23 shows that it differs from the defaults in those two fields only.
TEST_F(SessionSettingsTest, TheInitialMumeSessionLoads) {
  SessionConfig config = test_defaults();
  ASSERT_TRUE(settings_.load_session_settings("MUME", config));
  EXPECT_EQ(config.HostName, "mume.org");
  EXPECT_EQ(config.PortNumber, 4242);
  EXPECT_EQ(config.Protocol, kProtocolTelnet);
  config.HostName = "";
  config.PortNumber = 23;
  EXPECT_EQ(config, test_defaults());
}

}  // namespace
}  // namespace zelbar
