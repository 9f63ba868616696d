/*
 * Translates between a SessionConfig and the named values of the session store, driven by one
 * table that pairs stored names with config members and a form. A load walks the table and reads
 * each row, with the defaults filling the gaps. A save walks the same table into a list of values
 * and hands that list to a single SessionWriter. SessionSettings ties both to a store and
 * remembers the name of the last session it found there.
 */
#include "settings/session_settings.h"

#include <utility>

#include "settings/environment_list.h"
#include "settings/session_name.h"
#include "settings/stored_forms.h"

namespace zelbar {
namespace {

// Selects how a row is converted in each direction. read_field and append_field both switch over
// it without a default case, so a new form needs a case in each or its rows are silently passed
// over.
enum class Form {
  kNumber,       // int as a number
  kFlag,         // int written as 0 or 1, read as a number
  kText,         // text of `size` bytes with its NUL
  kProtocol,     // int as its protocol name
  kCipher,       // int as its cipher name
  kEnvironment,  // the environment list in its stored form
  kColours,      // Colour0 .. Colour21
  kEchoColour,   // "r,g,b", empty for none
  kWordness,     // Wordness0 .. Wordness224
};

// One row of the table. The form decides which member pointer must be set: `number` for the
// number, flag, protocol and cipher forms, `text` (with `size`) for kText. The other forms leave
// both null, because their cases name the config member themselves.
struct FieldForm {
  std::string_view name;
  Form form;
  int SessionConfig::*number = nullptr;
  std::string SessionConfig::*text = nullptr;
  int size = 0;
  bool host = false;  // written only when the host is included
};

constexpr FieldForm number(std::string_view name, int SessionConfig::*field) {
  return {name, Form::kNumber, field};
}
constexpr FieldForm flag(std::string_view name, int SessionConfig::*field) {
  return {name, Form::kFlag, field};
}
constexpr FieldForm text(std::string_view name, std::string SessionConfig::*field, int size) {
  return {name, Form::kText, nullptr, field, size};
}
constexpr FieldForm special(std::string_view name, Form form) { return {name, form}; }

using C = SessionConfig;

// Saves write in this order and loads read in it, so that "RemoteCommand",
// read after "RemoteCmd", is the value kept: the order matters.
constexpr FieldForm kFields[] = {
    {"HostName", Form::kText, nullptr, &C::HostName, kHostNameSize, true},
    {"PortNumber", Form::kNumber, &C::PortNumber, nullptr, 0, true},
    {"Protocol", Form::kProtocol, &C::Protocol, nullptr, 0, true},
    flag("CloseOnExit", &C::CloseOnExit),
    flag("WarnOnClose", &C::WarnOnClose),
    number("PingInterval", &C::PingInterval),
    text("TerminalType", &C::TerminalType, kTerminalTypeSize),
    text("TerminalSpeed", &C::TerminalSpeed, kTerminalSpeedSize),
    special("Environment", Form::kEnvironment),
    text("UserName", &C::UserName, kUserNameSize),
    number("NoPTY", &C::NoPTY),
    number("Compression", &C::Compression),
    number("ConnectTimeout", &C::ConnectTimeout),
    flag("UseTLS", &C::UseTLS),
    text("TLSFingerprint", &C::TLSFingerprint, kTLSFingerprintSize),
    text("GmcpModules", &C::GmcpModules, kGmcpModulesSize),
    number("AgentFwd", &C::AgentFwd),
    text("RemoteCmd", &C::RemoteCmd, kRemoteCmdSize),
    {"Cipher", Form::kCipher, &C::Cipher},
    number("AuthTIS", &C::AuthTIS),
    number("SshProt", &C::SshProt),
    number("BuggyMAC", &C::BuggyMAC),
    text("PublicKeyFile", &C::PublicKeyFile, kPublicKeyFileSize),
    text("RemoteCommand", &C::RemoteCmd, kRemoteCmdSize),
    number("RFCEnviron", &C::RFCEnviron),
    number("BackspaceIsDelete", &C::BackspaceIsDelete),
    number("RXVTHomeEnd", &C::RXVTHomeEnd),
    number("LinuxFunctionKeys", &C::LinuxFunctionKeys),
    number("NoApplicationKeys", &C::NoApplicationKeys),
    number("NoApplicationCursors", &C::NoApplicationCursors),
    number("ApplicationCursorKeys", &C::ApplicationCursorKeys),
    number("ApplicationKeypad", &C::ApplicationKeypad),
    number("NetHackKeypad", &C::NetHackKeypad),
    number("AltF4", &C::AltF4),
    number("AltSpace", &C::AltSpace),
    number("AltOnly", &C::AltOnly),
    number("ComposeKey", &C::ComposeKey),
    number("LdiscTerm", &C::LdiscTerm),
    number("AlwaysOnTop", &C::AlwaysOnTop),
    number("BlinkCur", &C::BlinkCur),
    number("Beep", &C::Beep),
    number("ScrollbackLines", &C::ScrollbackLines),
    number("DECOriginMode", &C::DECOriginMode),
    number("AutoWrapMode", &C::AutoWrapMode),
    number("LFImpliesCR", &C::LFImpliesCR),
    number("WinNameAlways", &C::WinNameAlways),
    text("WinTitle", &C::WinTitle, kWinTitleSize),
    number("TermWidth", &C::TermWidth),
    number("TermHeight", &C::TermHeight),
    text("Font", &C::Font, kFontSize),
    number("FontIsBold", &C::FontIsBold),
    number("FontCharSet", &C::FontCharSet),
    number("FontHeight", &C::FontHeight),
    number("FontVTMode", &C::FontVTMode),
    number("TryPalette", &C::TryPalette),
    number("BoldAsColour", &C::BoldAsColour),
    special("Colour", Form::kColours),
    special("EchoColour", Form::kEchoColour),
    number("MouseIsXterm", &C::MouseIsXterm),
    special("Wordness", Form::kWordness),
    number("KoiWinXlat", &C::KoiWinXlat),
    number("88592Xlat", &C::Xlat88592),
    number("88592-CP852", &C::Xlat88592CP852),
    text("CharacterSet", &C::CharacterSet, kCharacterSetSize),
    number("PreferUTF8", &C::PreferUTF8),
    number("CapsLockCyr", &C::CapsLockCyr),
    number("ScrollBar", &C::ScrollBar),
    number("ScrollOnKey", &C::ScrollOnKey),
    number("ScrollOnDisp", &C::ScrollOnDisp),
    number("LockSize", &C::LockSize),
    number("BCE", &C::BCE),
    number("BlinkText", &C::BlinkText),
    text("WendleDir", &C::WendleDir, kWendlePathSize),
    text("WendlePager", &C::WendlePager, kWendlePathSize),
    text("WendleEditor", &C::WendleEditor, kWendlePathSize),
    text("WendleConfig", &C::WendleConfig, kWendlePathSize),
    text("WendleTmp", &C::WendleTmp, kWendlePathSize),
    number("WendleExit", &C::WendleExit),
    number("MenuBar", &C::MenuBar),
    number("ProgramTimeout", &C::ProgramTimeout),
    number("LineHoldMs", &C::LineHoldMs),
};

// A text as its field holds it: up to the first NUL, at most size - 1 bytes.
std::string fitted(std::string_view value, int size) {
  // Without a NUL, find returns npos, which substr takes as the whole text. The cut matters
  // because a load refuses a text that does not fit with its NUL and takes the default instead: a
  // size of 32 keeps 31 bytes.
  value = value.substr(0, value.find('\0'));
  return std::string(value.substr(0, static_cast<std::size_t>(size - 1)));
}

std::string read_text(const SessionValues& values, std::string_view name, int size,
                      std::string_view fallback) {
  std::string out;
  // The result can be ignored: on failure `out` already holds the fallback.
  values.read_text_value(name, size, fallback, out);
  return out;
}

// Reads one row into `config`. Forms stored as text mostly turn the default into its stored text
// first, so that a missing value passes through the same parser as a stored one.
void read_field(const FieldForm& field, const SessionValues& values, const SessionConfig& defaults,
                SessionConfig& config) {
  switch (field.form) {
    case Form::kNumber:
    case Form::kFlag:
      // Flags are not reduced to 0 or 1 here, so a stored 7 stays 7 in the config until a save
      // writes it as 1.
      config.*field.number = values.read_number_value(field.name, defaults.*field.number);
      return;
    case Form::kText:
      config.*field.text = read_text(values, field.name, field.size, defaults.*field.text);
      return;
    case Form::kProtocol:
      // Here the fallback text is a fixed name, and the default number travels beside it as the
      // second argument.
      config.*field.number = protocol_from_name(
          read_text(values, field.name, kProtocolNameSize, kProtocolDefaultName),
          defaults.*field.number);
      return;
    case Form::kCipher:
      // cipher_from_name takes no default, so the default has to reach it as a name.
      config.*field.number = cipher_from_name(read_text(
          values, field.name, kCipherNameSize, cipher_name(defaults.*field.number)));
      return;
    case Form::kEnvironment:
      config.Environment = decode_environment(read_text(
          values, field.name, kEnvironmentTextSize, encode_environment(defaults.Environment)));
      return;
    case Form::kColours:
      // The row's own name is not looked up; each colour is a separate value. If only Colour5 is
      // missing, it alone takes its default and the other 21 are still read.
      for (int i = 0; i < kColourCount; ++i) {
        parse_colour(read_text(values, colour_value_name(i), kColourTextSize,
                               colour_text(defaults.Colour[i])),
                     config.Colour[i]);
      }
      return;
    case Form::kEchoColour:
      // An empty stored text is a real choice, no echo colour, and read_text returns it as it is;
      // only a missing or unfit value is replaced by the default's text.
      config.EchoColour = optional_colour_from_text(
          read_text(values, field.name, kColourTextSize, optional_colour_text(defaults.EchoColour)),
          defaults.EchoColour);
      return;
    case Form::kWordness:
      // `first` is both the number in the value's name and the index where its 32 classes begin:
      // the pass with 64 reads "Wordness64" for classes 64 to 95. Eight passes cover all 256.
      for (int first = 0; first < kWordnessCount; first += 32) {
        parse_wordness(read_text(values, wordness_value_name(first), kWordnessTextSize,
                                 wordness_text(defaults.Wordness, first)),
                       first, config.Wordness);
      }
      return;
  }
}

// The reverse of read_field: what a case produces here must be readable by the same case there. A
// row usually adds one value, but Colour adds 22 and Wordness adds 8.
void append_field(const FieldForm& field, const SessionConfig& config,
                  std::vector<StoredValue>& out) {
  std::string name(field.name);
  switch (field.form) {
    case Form::kNumber:
      out.push_back(StoredValue::of_number(name, config.*field.number));
      return;
    case Form::kFlag:
      // Any non-zero int counts as on, so 5 and -1 are both stored as 1.
      out.push_back(StoredValue::of_number(name, config.*field.number != 0 ? 1 : 0));
      return;
    case Form::kText:
      out.push_back(StoredValue::of_text(name, fitted(config.*field.text, field.size)));
      return;
    case Form::kProtocol:
      out.push_back(StoredValue::of_text(name, std::string(protocol_name(config.*field.number))));
      return;
    case Form::kCipher:
      out.push_back(StoredValue::of_text(name, std::string(cipher_name(config.*field.number))));
      return;
    case Form::kEnvironment:
      out.push_back(StoredValue::of_text(name, encode_environment(config.Environment)));
      return;
    case Form::kColours:
      for (int i = 0; i < kColourCount; ++i)
        out.push_back(StoredValue::of_text(colour_value_name(i), colour_text(config.Colour[i])));
      return;
    case Form::kEchoColour:
      out.push_back(StoredValue::of_text(name, optional_colour_text(config.EchoColour)));
      return;
    case Form::kWordness:
      for (int first = 0; first < kWordnessCount; first += 32) {
        // The steps must match those of read_field, or the value names and the classes they carry
        // would no longer agree.
        out.push_back(StoredValue::of_text(wordness_value_name(first),
                                           wordness_text(config.Wordness, first)));
      }
      return;
  }
}

}  // namespace

void read_session_config(const SessionValues& values, const SessionConfig& defaults,
                         SessionConfig& config) {
  // TLSInsecure has no row in the table, so a load leaves it as `config` had it, and a save never
  // writes it.
  for (const FieldForm& field : kFields) read_field(field, values, defaults, config);
}

std::vector<StoredValue> stored_session_values(const SessionConfig& config, bool include_host) {
  std::vector<StoredValue> out;
  // No row has this name, so read_session_config never asks for it. It also means the list is
  // never empty.
  out.push_back(StoredValue::of_number("Present", 1));
  for (const FieldForm& field : kFields) {
    if (field.host && !include_host) continue;
    append_field(field, config, out);
  }
  return out;
}

// The store is held by reference and must outlive this object; the defaults are moved in and owned
// here.
SessionSettings::SessionSettings(SessionStore& store, SessionConfig defaults)
    : store_(store), defaults_(std::move(defaults)) {}

// Rewrites `config` even when it returns false. A store that cannot be read looks the same as a
// session that is not stored: both give no values.
bool SessionSettings::load_session_settings(std::string_view name, SessionConfig& config) {
  std::optional<SessionValues> values = store_.open_session_for_reading(name);
  // With an empty SessionValues every lookup misses, which is how the defaults get in without a
  // separate path.
  read_session_config(values ? *values : SessionValues{}, defaults_, config);
  // Changed only when the session was found, so after a failed load this still names the session
  // loaded before.
  if (values) current_session_name_.assign(name);
  return values.has_value();
}

// Takes the ordinary load path, so when "Default Settings" is stored it also becomes the current
// session name.
bool SessionSettings::load_startup_settings(SessionConfig& config) {
  return load_session_settings(kDefaultSessionName, config);
}

// Leaves current_session_name_ alone: saving under another name does not make that session the
// current one.
bool SessionSettings::save_session_settings(std::string_view name, bool include_host,
                                            const SessionConfig& config) {
  // Tested before the store is opened, since opening it for writing may create it.
  if (name.empty()) return false;
  std::optional<SessionWriter> writer = store_.open_session_for_writing(name);
  if (!writer) return false;
  for (const StoredValue& value : stored_session_values(config, include_host)) {
    // `kind` tells which of the value's two payloads is meaningful; the other holds just its
    // initial value.
    if (value.kind == ValueKind::kNumber)
      writer->write_number_value(value.name, value.number);
    else
      writer->write_text_value(value.name, value.text);
  }
  // The write calls return nothing, so a failure in any of them shows up only in this result.
  return writer->close();
}

}  // namespace zelbar
