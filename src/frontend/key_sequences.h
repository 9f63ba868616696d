// The fixed tables of the keyboard translation: function codes, keypad
// letters, cursor letters, the NetHack keypad and the Ctrl+digit bytes.
#pragma once

#include <optional>
#include <string>

namespace zelbar {

// The keypad digit (or decimal point) a keypad key sits on when it arrives
// as a navigation key (Num Lock off or Shift held).
std::optional<int> keypad_digit_under_navigation_key(int virtual_key);

// Keypad 1-9 as NetHack's movement letters.
std::optional<char> nethack_letter(int virtual_key, bool shifted_or_ctrl);

// Ctrl+2 ... Ctrl+8, Ctrl+minus and Ctrl with the OEM key 0xDF.
std::optional<unsigned char> ctrl_digit_byte(int virtual_key);

// The letter of a cursor key (Up A, Down B, Right C, Left D, Clear G).
std::optional<char> cursor_key_letter(int virtual_key);
// ESC letter in VT52 mode, ESC O letter in application mode, else ESC [ letter.
void append_cursor_sequence(char letter, bool vt52, bool application, std::string& out);

// The letter of a keypad key (PF1 aside): digits p-y, * j, + k (l shifted),
// - m, decimal point n, / o, keypad Enter M.
std::optional<char> keypad_letter(int virtual_key, bool extended, bool shifted_or_ctrl);
// ESC O letter; in VT52 mode ESC letter for P-S and ESC ? letter otherwise.
void append_keypad_sequence(char letter, bool vt52, std::string& out);

// The number in ESC [ n ~ for editing and function keys.
std::optional<int> function_code(int virtual_key, bool shifted);
// The VT400 style numbers the six editing keys differently.
int vt400_editing_code(int code, int virtual_key);

// Undoes Caps Lock on the ASCII letters, for the Cyrillic Caps Lock.
std::string without_caps_lock(const std::string& text);

}  // namespace zelbar
