// The one record of all session settings. Every field is named by the value
// name it is stored under, so code, the store and the dialog share one
// vocabulary. Booleans are ints: 0 is off, anything else is on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelbar {

// Capacity of each text field in bytes, counting the terminating NUL: a text
// holds at most size - 1 bytes. A stored text that does not fit loads as the
// field's default.
inline constexpr int kHostNameSize = 512;
inline constexpr int kRemoteCmdSize = 512;
inline constexpr int kPublicKeyFileSize = 260;
inline constexpr int kTerminalTypeSize = 32;
inline constexpr int kTerminalSpeedSize = 32;
inline constexpr int kUserNameSize = 32;
inline constexpr int kWinTitleSize = 256;
inline constexpr int kFontSize = 64;
inline constexpr int kCharacterSetSize = 32;
inline constexpr int kWendlePathSize = 1024;  // WendlePager ... WendleTmp
// A SHA-256 fingerprint as 32 hex pairs joined by ':', with its NUL.
inline constexpr int kTLSFingerprintSize = 96;
// The GMCP modules announced to the server, "Name version" separated by commas.
inline constexpr int kGmcpModulesSize = 1024;
// The Environment list in its block form (entries "name\tvalue\0" and a
// final "\0") never exceeds this many bytes.
inline constexpr int kEnvironmentSize = 1024;

inline constexpr int kColourCount = 22;
inline constexpr int kWordnessCount = 256;

// Values of Protocol.
inline constexpr int kProtocolRaw = 0;
inline constexpr int kProtocolTelnet = 1;

// Values of Cipher (kept for a protocol Zelbar does not implement).
inline constexpr int kCipher3des = 0;
inline constexpr int kCipherBlowfish = 1;
inline constexpr int kCipherDes = 2;

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

// A soft yellow that reads on the default black and stays apart from the
// ANSI yellows servers use.
inline constexpr Rgb kDefaultEchoColour = {240, 230, 140};

struct SessionConfig {
  std::string HostName;
  int PortNumber = 23;
  int Protocol = kProtocolTelnet;
  // The window stays open with the last text when the connection closes.
  int CloseOnExit = 0;
  int WarnOnClose = 1;
  int PingInterval = 0;  // minutes between keep-alives, 0 off
  // Stored under both "RemoteCmd" and "RemoteCommand".
  std::string RemoteCmd;
  int NoPTY = 0;
  // Agree to the server's stream compression (MCCP2).
  int Compression = 1;
  int ConnectTimeout = 30;  // seconds for the whole opening
  int UseTLS = 0;
  // The SHA-256 fingerprint of a server certificate the user accepted.
  std::string TLSFingerprint;
  // The GMCP modules the client announces; players may add their own.
  std::string GmcpModules = "Core 1,Char 1,Room 1,Comm.Channel 1,Event 1,MUME.Client 1";
  // For this run only, never stored: go on with a certificate that fails
  // verification (zelbar-cli --tls-insecure, "continue once").
  int TLSInsecure = 0;
  int AgentFwd = 0;
  int Cipher = kCipher3des;
  std::string PublicKeyFile;
  int SshProt = 1;
  int BuggyMAC = 0;
  int AuthTIS = 0;
  std::string TerminalType = "xterm";
  std::string TerminalSpeed = "38400,38400";
  // One string per entry, "name\tvalue" (no NULs); see environment_list.h.
  std::vector<std::string> Environment;
  std::string UserName;
  int RFCEnviron = 0;
  int BackspaceIsDelete = 1;
  int RXVTHomeEnd = 0;
  int LinuxFunctionKeys = 0;
  int NoApplicationCursors = 0;
  int NoApplicationKeys = 0;
  int ApplicationCursorKeys = 0;
  int ApplicationKeypad = 0;
  int NetHackKeypad = 0;
  int AltF4 = 1;
  int AltSpace = 1;
  int AltOnly = 0;
  int LdiscTerm = 1;
  // How long an unfinished server line waits for its end before actions and
  // prompts look at it (milliseconds; 0: at once).
  int LineHoldMs = 100;
  int AlwaysOnTop = 0;
  int ScrollOnKey = 0;
  int ScrollOnDisp = 1;
  int ComposeKey = 0;
  std::string WinTitle;
  int ScrollbackLines = 10000;
  int DECOriginMode = 0;
  int AutoWrapMode = 1;
  int LFImpliesCR = 0;
  int BlinkCur = 0;
  int Beep = 1;
  int ScrollBar = 1;
  int LockSize = 0;
  int BCE = 0;
  int BlinkText = 0;
  int WinNameAlways = 0;
  int TermWidth = 80;
  int TermHeight = 24;
  std::string Font = "FixedSys";
  int FontIsBold = 0;
  int FontHeight = 10;
  int FontCharSet = 0;
  int TryPalette = 0;
  int BoldAsColour = 1;
  // Colour[i] is stored as "Colour<i>".
  std::array<Rgb, kColourCount> Colour = default_colours();
  // The colour of what the player types: the input line and the lines it
  // leaves on the screen. None: typed text takes the server's colours, as
  // server text does. Stored as "r,g,b", or an empty text for none.
  std::optional<Rgb> EchoColour = kDefaultEchoColour;
  int MouseIsXterm = 0;
  // Character classes for word selection; stored 32 at a time as
  // "Wordness0", "Wordness32", ... "Wordness224".
  std::array<std::uint16_t, kWordnessCount> Wordness = default_wordness();
  int FontVTMode = 1;
  int KoiWinXlat = 0;
  int Xlat88592 = 0;       // stored as "88592Xlat"
  int Xlat88592CP852 = 0;  // stored as "88592-CP852"
  // The session's character set: "Latin-1" (8-bit, where the translations
  // above apply) or "UTF-8". A plain setting, so every front end can read it.
  std::string CharacterSet = "Latin-1";
  // Telnet CHARSET picks UTF-8 when the server offers it.
  int PreferUTF8 = 1;
  int CapsLockCyr = 0;
  // Empty pager or editor means Zelbar's own viewer and editor window.
  std::string WendlePager;
  std::string WendleEditor;
  std::string WendleConfig = "definitions";
  std::string WendleDir;  // filled by session_config_defaults
  std::string WendleTmp;  // filled by session_config_defaults
  int WendleExit = 1;
  // The window's menu bar is shown (View > Menu Bar).
  int MenuBar = 1;
  // Seconds a program of the "!" forms may run before it is ended; 0: no limit.
  int ProgramTimeout = 10;

  bool operator==(const SessionConfig&) const = default;

  static std::array<Rgb, kColourCount> default_colours();
  static std::array<std::uint16_t, kWordnessCount> default_wordness();
};

// Whether the session's text is UTF-8 (CharacterSet "UTF-8", any case, the
// hyphen optional); anything else is an 8-bit set.
bool session_uses_utf8(const SessionConfig& config);

// The directories this platform supplies as defaults.
struct SettingsLocations {
  std::string temp_dir;  // WendleTmp
  std::string data_dir;  // WendleDir, ends with "/"
};

// Every field at its default, with the directories given.
SessionConfig session_config_defaults(const SettingsLocations& locations);

// Every field at its default, with the directories of this user and system
// (see settings_locations.h).
SessionConfig default_session_config();

}  // namespace zelbar
