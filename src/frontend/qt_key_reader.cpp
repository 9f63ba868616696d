/*
 * Translates a Qt key event into a KeyEvent that carries a Windows virtual key code, modifier and
 * lock flags, and the typed text in Windows-1252. The key is looked up first in a keypad table, if
 * it came from there, then in a main table, then by ranges. The reader remembers the right Alt key
 * and deduces Num Lock and Caps Lock from what the keys produce. That state passes from one call
 * to the next, so events must be read in the order they occur, releases included.
 */
#include "frontend/qt_key_reader.h"

#include <QKeyEvent>
#include <array>

#include "charset/windows1252.h"

namespace zelbar {

namespace {

// The X11 scan code of the right Alt key.
constexpr quint32 kRightAltScanCode = 108;

struct KeyCode {
  int qt_key;
  int virtual_key;
  // Separates keys that share a virtual code: Home is extended on the main block but not on the
  // keypad, while Enter is extended and Return is not.
  bool extended;
};

// Keys away from the keypad; the order does not matter.
constexpr std::array<KeyCode, 27> kMainKeys{{
    {Qt::Key_Backspace, kVkBack, false}, {Qt::Key_Tab, kVkTab, false},
    {Qt::Key_Backtab, kVkTab, false},    {Qt::Key_Return, kVkReturn, false},
    {Qt::Key_Enter, kVkReturn, true},    {Qt::Key_Escape, kVkEscape, false},
    {Qt::Key_Space, kVkSpace, false},    {Qt::Key_PageUp, kVkPrior, true},
    {Qt::Key_PageDown, kVkNext, true},   {Qt::Key_End, kVkEnd, true},
    {Qt::Key_Home, kVkHome, true},       {Qt::Key_Left, kVkLeft, true},
    {Qt::Key_Up, kVkUp, true},           {Qt::Key_Right, kVkRight, true},
    {Qt::Key_Down, kVkDown, true},       {Qt::Key_Insert, kVkInsert, true},
    {Qt::Key_Delete, kVkDelete, true},   {Qt::Key_Clear, kVkClear, false},
    {Qt::Key_Pause, kVkPause, false},    {Qt::Key_Cancel, kVkCancel, true},
    {Qt::Key_Shift, kVkShift, false},    {Qt::Key_Control, kVkControl, false},
    {Qt::Key_Alt, kVkMenu, false},       {Qt::Key_AltGr, kVkMenu, true},
    {Qt::Key_Menu, kVkApps, true},       {Qt::Key_NumLock, kVkNumLock, true},
    {Qt::Key_CapsLock, kVkCapital, false},
}};

// Keys of the keypad; navigation keys there arrive without the extended flag.
constexpr std::array<KeyCode, 18> kKeypadKeys{{
    {Qt::Key_Asterisk, kVkMultiply, false}, {Qt::Key_Plus, kVkAdd, false},
    {Qt::Key_Minus, kVkSubtract, false},    {Qt::Key_Period, kVkDecimal, false},
    {Qt::Key_Comma, kVkDecimal, false},     {Qt::Key_Slash, kVkDivide, true},
    {Qt::Key_Enter, kVkReturn, true},       {Qt::Key_Insert, kVkInsert, false},
    {Qt::Key_End, kVkEnd, false},           {Qt::Key_Down, kVkDown, false},
    {Qt::Key_PageDown, kVkNext, false},     {Qt::Key_Left, kVkLeft, false},
    {Qt::Key_Clear, kVkClear, false},       {Qt::Key_Right, kVkRight, false},
    {Qt::Key_Home, kVkHome, false},         {Qt::Key_Up, kVkUp, false},
    {Qt::Key_PageUp, kVkPrior, false},      {Qt::Key_Delete, kVkDelete, false},
}};

// Writes to the event only on a match, so a failed search leaves it untouched for the next
// attempt.
bool lookup(const auto& table, int qt_key, KeyEvent& out) {
  for (const KeyCode& entry : table) {
    if (entry.qt_key == qt_key) {
      out.virtual_key = entry.virtual_key;
      out.extended = entry.extended;
      return true;
    }
  }
  return false;
}

// The keypad goes first because some Qt keys occur in both places: minus becomes kVkSubtract there
// but kVkOemMinus elsewhere. A key that matches nothing keeps the virtual code the event came
// with.
void identify_key(int key, bool keypad, KeyEvent& out) {
  if (keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
      out.virtual_key = kVkNumpad0 + (key - Qt::Key_0);
      return;
    }
    if (lookup(kKeypadKeys, key, out)) return;
  }
  if (lookup(kMainKeys, key, out)) return;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) out.virtual_key = kVkA + (key - Qt::Key_A);
  else if (key >= Qt::Key_0 && key <= Qt::Key_9) out.virtual_key = kVk0 + (key - Qt::Key_0);
  else if (key == Qt::Key_At) out.virtual_key = kVk0 + 2;  // Shift+2 on US keyboards
  else if (key >= Qt::Key_F1 && key <= Qt::Key_F24) out.virtual_key = kVkF1 + (key - Qt::Key_F1);
  else if (key == Qt::Key_Minus || key == Qt::Key_Underscore) out.virtual_key = kVkOemMinus;
}

// Characters in Windows-1252; those the set lacks cannot be typed.
std::string windows1252_text(const QString& text) {
  std::string bytes;
  // A character without an equivalent is dropped on its own, so the result can be shorter than the
  // input, or empty.
  for (QChar unit : text)
    if (std::optional<unsigned char> byte = windows1252_from_unicode(unit.unicode())) bytes += static_cast<char>(*byte);
  return bytes;
}

bool is_navigation_key(int vk) {
  // The range relies on the Windows numbering, where the paging keys, End, Home and the arrows
  // have consecutive codes.
  return vk == kVkInsert || vk == kVkDelete || (vk >= kVkPrior && vk <= kVkDown) || vk == kVkClear;
}

}  // namespace

std::optional<KeyEvent> QtKeyReader::read(const QKeyEvent& event) {
  bool released = event.type() == QEvent::KeyRelease;
  // Auto-repeat releases are dropped, so a held key reads as repeated presses and one final
  // release.
  if (released && event.isAutoRepeat()) return std::nullopt;
  KeyEvent key;
  Qt::KeyboardModifiers modifiers = event.modifiers();
  bool keypad = modifiers & Qt::KeypadModifier;
  identify_key(event.key(), keypad, key);
  // The table gives Key_Alt as the left key; the scan code corrects that before the right Alt test
  // below.
  if (event.key() == Qt::Key_Alt && event.nativeScanCode() == kRightAltScanCode) key.extended = true;
  bool is_right_alt = key.virtual_key == kVkMenu && key.extended;
  if (is_right_alt) right_alt_down_ = !released;

  key.released = released;
  key.previous_down = released || event.isAutoRepeat();
  key.shift = modifiers & Qt::ShiftModifier;
  key.ctrl = modifiers & Qt::ControlModifier;
  key.right_alt = right_alt_down_ || (modifiers & Qt::GroupSwitchModifier);
  key.alt = (modifiers & Qt::AltModifier) || key.right_alt;
  // Alt's own event takes its state from the press or release itself, not from the reported
  // modifiers.
  if (key.virtual_key == kVkMenu) key.alt = !released;
  key.alt_flag = key.alt;

  // A keypad key shows Num Lock: digits without Shift, navigation with it.
  if (keypad && key.virtual_key >= kVkNumpad0 && key.virtual_key <= kVkNumpad0 + 9) {
    // Shift inverts Num Lock: a keypad 7 without Shift means it is on, with Shift off. Other keys
    // leave the remembered value alone.
    num_lock_ = !key.shift;
  } else if (keypad && is_navigation_key(key.virtual_key)) {
    num_lock_ = key.shift;
  }
  key.num_lock = num_lock_;
  // Releases carry no text, so they cannot alter the Caps Lock state below.
  std::string text = released ? std::string() : windows1252_text(event.text());
  // A letter shows Caps Lock: upper case without Shift or lower case with it.
  if (key.virtual_key >= kVkA && key.virtual_key < kVkA + 26 && text.size() == 1) {
    char c = text[0];
    // "A" without Shift means Caps Lock is on, "A" with Shift that it is off.
    if (c >= 'A' && c <= 'Z') caps_lock_ = !key.shift;
    else if (c >= 'a' && c <= 'z') caps_lock_ = key.shift;
  }
  key.caps_lock = caps_lock_;
  // Keys the system gives no character for.
  if (key.virtual_key == kVkDelete || key.virtual_key == kVkInsert) text.clear();
  key.text = std::move(text);
  return key;
}

}  // namespace zelbar
