/*
 * Gives the settings tests a disposable directory, direct access to a store file that bypasses the
 * settings code, whole-file reads and writes, and two ready-made records. Paths from TempDir are
 * passed to the SQL and file helpers as plain strings. Each helper opens and closes its target
 * within the call, so nothing stays open between two steps of a test. Failures don't throw here:
 * run_sql returns the error text, while dump_rows and read_file come back empty.
 */
#include "settings_fixtures.h"

#include <ftw.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zelbar::testing {

TempDir::TempDir() {
  // A TMPDIR that is set but empty counts as unset, which gives "/tmp/zelbar-settings-XXXXXX".
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") +
                        "/zelbar-settings-XXXXXX";
  // mkdtemp replaces the six X in place, so it needs the writable buffer, and pattern then holds
  // the real name. On failure path_ stays empty, which tells the destructor there is nothing to
  // remove.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  // FTW_DEPTH reports a directory after its contents, so remove() finds it empty. FTW_PHYS reports
  // symbolic links themselves, so their targets are left alone.
  nftw(
      path_.c_str(),
      [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
      FTW_DEPTH | FTW_PHYS);
}

std::string run_sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string error;
  // sqlite3_open creates a missing file, so a test can build a store from nothing. A failed open
  // can still leave a handle that holds the message, hence the close on both paths.
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
  } else {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      // The fallback keeps the result non-empty, because an empty string means success to the
      // caller.
      error = message != nullptr ? message : "failed";
      sqlite3_free(message);
    }
  }
  sqlite3_close(db);
  return error;
}

std::string dump_rows(const std::string& path) {
  sqlite3* db = nullptr;
  std::string out;
  // Opening read-only keeps a missing file from being created by the look at it; the result is
  // then empty, as for a table without rows.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT session || '|' || name || '|' || kind || '|' || value "
                       "FROM session_values ORDER BY session, name",
                       -1, &query, nullptr);
    // When the statement can't be prepared, for instance because the table doesn't exist, query
    // stays null and the loop is skipped.
    while (query != nullptr && sqlite3_step(query) == SQLITE_ROW)
      out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(query, 0))) + "\n";
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return out;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

void write_file(const std::string& path, const std::string& contents) {
  // The temporary stream is closed at the end of the statement, so the contents are written out
  // before the function returns. Earlier contents are replaced.
  std::ofstream(path, std::ios::binary) << contents;
}

SessionConfig test_defaults() {
  return session_config_defaults({"/tmp", "/home/user/.local/share/zelbar/"});
}

// A field added to SessionConfig needs a line here too. Without one it keeps its default, and a
// round trip that loses it would still compare equal.
SessionConfig every_field_changed() {
  SessionConfig c;
  c.HostName = "mud.example.org";
  c.PortNumber = 4000;
  c.Protocol = kProtocolRaw;
  c.CloseOnExit = 1;
  c.WarnOnClose = 0;
  c.PingInterval = 5;
  c.RemoteCmd = "remote command";
  c.NoPTY = 1;
  c.Compression = 0;
  c.ConnectTimeout = 12;
  c.UseTLS = 1;
  c.TLSFingerprint = "AB:CD";
  c.GmcpModules = "Core 1,Extra 2";
  c.AgentFwd = 1;
  c.Cipher = kCipherDes;
  c.PublicKeyFile = "/keys/id";
  c.SshProt = 2;
  c.BuggyMAC = 1;
  c.AuthTIS = 1;
  c.TerminalType = "vt100";
  c.TerminalSpeed = "9600,9600";
  // Entries are a name, a TAB and a value. The second value holds a comma, an equals sign and a
  // backslash, the characters the stored text has to escape.
  c.Environment = {"LANG\ten_GB", "ODD\ta,b=c\\d"};
  c.UserName = "gandalf";
  c.RFCEnviron = 1;
  c.BackspaceIsDelete = 0;
  c.RXVTHomeEnd = 1;
  c.LinuxFunctionKeys = 2;
  c.NoApplicationCursors = 1;
  c.NoApplicationKeys = 1;
  c.ApplicationCursorKeys = 1;
  c.ApplicationKeypad = 1;
  c.NetHackKeypad = 1;
  c.AltF4 = 0;
  c.AltSpace = 0;
  c.AltOnly = 1;
  c.LdiscTerm = 0;
  c.AlwaysOnTop = 1;
  c.ScrollOnKey = 1;
  c.ScrollOnDisp = 0;
  c.ComposeKey = 1;
  c.WinTitle = "My window";
  c.ScrollbackLines = 5000;
  c.DECOriginMode = 1;
  c.AutoWrapMode = 0;
  c.LFImpliesCR = 1;
  c.BlinkCur = 1;
  c.Beep = 0;
  c.ScrollBar = 0;
  c.LockSize = 1;
  c.BCE = 1;
  c.BlinkText = 1;
  c.WinNameAlways = 1;
  c.TermWidth = 132;
  c.TermHeight = 50;
  c.Font = "DejaVu Sans Mono";
  c.FontIsBold = 1;
  c.FontHeight = -14;
  c.FontCharSet = 238;
  c.TryPalette = 1;
  c.BoldAsColour = 0;
  // Entry 0 becomes {1, 100, 250} and entry 1 {2, 101, 249}, so swapped entries or channels show
  // up in a comparison.
  for (int i = 0; i < kColourCount; ++i)
    c.Colour[i] = {static_cast<std::uint8_t>(i + 1), static_cast<std::uint8_t>(100 + i),
                   static_cast<std::uint8_t>(250 - i)};
  c.EchoColour = Rgb{9, 8, 7};
  c.MouseIsXterm = 1;
  // Values from 1000 up don't fit in one byte: cut to eight bits, 1000 would come back as 232.
  for (int i = 0; i < kWordnessCount; ++i) c.Wordness[i] = static_cast<std::uint16_t>(1000 + i);
  c.FontVTMode = 3;
  c.KoiWinXlat = 1;
  c.Xlat88592 = 1;
  c.Xlat88592CP852 = 1;
  c.CharacterSet = "UTF-8";
  c.PreferUTF8 = 0;
  c.CapsLockCyr = 1;
  c.WendlePager = "/usr/bin/less";
  c.WendleEditor = "/usr/bin/vi";
  c.WendleConfig = "my.defs";
  c.WendleDir = "/srv/defs/";
  c.WendleTmp = "/var/tmp/";
  c.WendleExit = 0;
  c.MenuBar = 0;
  c.ProgramTimeout = 3;
  c.LineHoldMs = 250;
  return c;
}

}  // namespace zelbar::testing
