// The radio groups whose buttons do not map one to one onto the values of a
// single setting: which button the settings choose, and what a click does.
// Button numbers count from 0 in the order the buttons are shown.
#pragma once

#include "settings/session_config.h"

namespace zelbar {

// The button for `value` in a group whose buttons stand for 0 .. buttons - 1;
// -1 (none chosen) for any other value.
int plain_choice(int value, int buttons);

// "&Raw", "&Telnet". Choosing Telnet moves port 22 (the usual remote-shell
// port) to 23; returns true when it did.
bool choose_protocol(int protocol, SessionConfig& config);

// "ESC[n&~", "&Linux", "&Xterm R6", "&VT400"; a value outside them shows the first.
int function_keys_choice(const SessionConfig& config);

// "Nor&mal", "Appl&ication", "N&etHack": NetHackKeypad wins over ApplicationKeypad.
int keypad_choice(const SessionConfig& config);
void apply_keypad_choice(int button, SessionConfig& config);

// "&None", "&KOI8 / Win-1251", "&ISO-8859-2 / Win-1250", "&ISO-8859-2 / CP852",
// "&UTF-8": at most one translation is on; of several, 88592Xlat, then
// 88592-CP852, then KoiWinXlat is shown. UTF-8 is the CharacterSet, which
// the 8-bit choices set back to "Latin-1"; it is shown before any of them.
int translation_choice(const SessionConfig& config);
void apply_translation_choice(int button, SessionConfig& config);

// The four line-drawing modes; a value outside 0-2 shows the last, the
// ASCII look-alikes the painter falls back to.
int line_drawing_choice(const SessionConfig& config);

}  // namespace zelbar
