/*
 * Translates between settings and radio button ids. The functions ending in "choice" pick the
 * button to check; the others store a pressed button.
 */
#include "dialog/radio_choices.h"

namespace zelbar {

namespace {

constexpr int kSecureShellPort = 22;
constexpr int kTelnetPort = 23;
constexpr int kFunctionKeyModes = 4;
constexpr int kPoorMansLineDrawing = 3;

// These values are button ids, so they must match the order of the labels in the Keyboard and
// Translation panels.
enum KeypadButton { kKeypadNormal, kKeypadApplication, kKeypadNetHack };
enum TranslationButton { kNoTranslation, kKoiWin, kIso88592Win1250, kIso88592Cp852, kUtf8 };

}  // namespace

// Gives -1 for a value without a button: with 4 buttons, 3 is kept and 4 is not.
int plain_choice(int value, int buttons) { return value >= 0 && value < buttons ? value : -1; }

bool choose_protocol(int protocol, SessionConfig& config) {
  config.Protocol = protocol;
  // Only port 22 is replaced when Telnet is chosen; a port such as 2222 stays. The result tells
  // the caller whether the port changed.
  if (protocol != kProtocolTelnet || config.PortNumber != kSecureShellPort) return false;
  config.PortNumber = kTelnetPort;
  return true;
}

int function_keys_choice(const SessionConfig& config) {
  int choice = plain_choice(config.LinuxFunctionKeys, kFunctionKeyModes);
  return choice < 0 ? 0 : choice;
}

int keypad_choice(const SessionConfig& config) {
  // Tested first, so NetHack wins when both flags are set.
  if (config.NetHackKeypad != 0) return kKeypadNetHack;
  return config.ApplicationKeypad != 0 ? kKeypadApplication : kKeypadNormal;
}

void apply_keypad_choice(int button, SessionConfig& config) {
  config.ApplicationKeypad = button == kKeypadApplication ? 1 : 0;
  config.NetHackKeypad = button == kKeypadNetHack ? 1 : 0;
}

int translation_choice(const SessionConfig& config) {
  // The settings could hold several of these at once; the first match in this order decides the
  // button.
  if (session_uses_utf8(config)) return kUtf8;
  if (config.Xlat88592 != 0) return kIso88592Win1250;
  if (config.Xlat88592CP852 != 0) return kIso88592Cp852;
  if (config.KoiWinXlat != 0) return kKoiWin;
  return kNoTranslation;
}

// Each choice rewrites all four settings, so nothing of the previous one remains.
void apply_translation_choice(int button, SessionConfig& config) {
  config.KoiWinXlat = button == kKoiWin ? 1 : 0;
  config.Xlat88592 = button == kIso88592Win1250 ? 1 : 0;
  config.Xlat88592CP852 = button == kIso88592Cp852 ? 1 : 0;
  config.CharacterSet = button == kUtf8 ? "UTF-8" : "Latin-1";
}

int line_drawing_choice(const SessionConfig& config) {
  return config.FontVTMode >= 0 && config.FontVTMode < kPoorMansLineDrawing ? config.FontVTMode
                                                                              : kPoorMansLineDrawing;
}

}  // namespace zelbar
