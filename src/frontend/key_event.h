// A key message in the Windows numbering: the keyboard translation is
// defined in terms of virtual keys and key-data flags, so the window fills
// this record from whatever its toolkit reports and the translation works on
// it alone.
#pragma once

#include <string>

namespace zelbar {

// Virtual key codes.
inline constexpr int kVkCancel = 0x03;  // Ctrl+Break
inline constexpr int kVkBack = 0x08;
inline constexpr int kVkTab = 0x09;
inline constexpr int kVkClear = 0x0C;  // keypad 5 with Num Lock off
inline constexpr int kVkReturn = 0x0D;
inline constexpr int kVkShift = 0x10;
inline constexpr int kVkControl = 0x11;
inline constexpr int kVkMenu = 0x12;  // Alt
inline constexpr int kVkPause = 0x13;
inline constexpr int kVkCapital = 0x14;
inline constexpr int kVkEscape = 0x1B;
inline constexpr int kVkSpace = 0x20;
inline constexpr int kVkPrior = 0x21;  // Page Up
inline constexpr int kVkNext = 0x22;   // Page Down
inline constexpr int kVkEnd = 0x23;
inline constexpr int kVkHome = 0x24;
inline constexpr int kVkLeft = 0x25;
inline constexpr int kVkUp = 0x26;
inline constexpr int kVkRight = 0x27;
inline constexpr int kVkDown = 0x28;
inline constexpr int kVkInsert = 0x2D;
inline constexpr int kVkDelete = 0x2E;
inline constexpr int kVk0 = 0x30;  // '0' ... '9' are 0x30 ... 0x39
inline constexpr int kVkA = 0x41;  // 'A' ... 'Z' are 0x41 ... 0x5A
inline constexpr int kVkApps = 0x5D;  // the Application (menu) key
inline constexpr int kVkNumpad0 = 0x60;  // ... kVkNumpad0 + 9
inline constexpr int kVkMultiply = 0x6A;
inline constexpr int kVkAdd = 0x6B;
inline constexpr int kVkSubtract = 0x6D;
inline constexpr int kVkDecimal = 0x6E;
inline constexpr int kVkDivide = 0x6F;
inline constexpr int kVkF1 = 0x70;  // ... F24 is 0x87
inline constexpr int kVkNumLock = 0x90;
inline constexpr int kVkOemMinus = 0xBD;  // the key right of 0
inline constexpr int kVkOem8 = 0xDF;
inline constexpr int kVkProcessKey = 0xE5;  // the input method's key

struct KeyEvent {
  int virtual_key = 0;
  // Key-data flags.
  bool extended = false;       // 0x0100: a key of the enhanced keyboard
  bool alt_flag = false;       // 0x2000: Alt held (context code)
  bool previous_down = false;  // 0x4000: previous state down (a repeat)
  bool released = false;       // 0x8000

  // The keyboard state; when it could not be read every key counts as up.
  bool state_known = true;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool right_alt = false;
  bool num_lock = false;
  bool caps_lock = false;

  // The characters the key produces (Windows-1252 bytes), as the system's
  // character translation gives them for this keyboard state; empty for a
  // key without characters.
  std::string text;

  bool pressed() const { return !released; }
  bool repeat() const { return !released && previous_down; }
};

}  // namespace zelbar
