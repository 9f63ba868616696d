/*
 * Maps virtual keys to the letters, numbers and bytes that the keyboard translation sends, and
 * puts the cursor and keypad letters into their escape sequences. The functions hold no state and
 * read only constant tables, so they may be called in any order. A lookup that returns nullopt
 * means the key is not in that table and the caller should try its next rule. The two append
 * functions add to the string they are given and never clear it.
 */
#include "frontend/key_sequences.h"

#include <array>
#include <utility>

#include "frontend/key_event.h"

namespace zelbar {

namespace {

// Keypad digits 0-9 by the navigation key on them; index = digit.
constexpr std::array<int, 10> kNavigationKeyOfDigit{kVkInsert, kVkEnd,   kVkDown,  kVkNext,
                                                    kVkLeft,   kVkClear, kVkRight, kVkHome,
                                                    kVkUp,     kVkPrior};

// NetHack letters of keypad 1-9; index = digit - 1.
constexpr char kNetHackLetters[] = "bjnh.lyku";

// Function codes: key, code, code with Shift. The order does not matter.
struct FunctionCode {
  int virtual_key;
  int code;
  int shifted_code;
};
// With Shift, F1 to F10 take the codes of F11 to F20: Shift+F3 and plain F13 both give 25. The
// function-key codes have gaps (16, 22, 27 and 30 are unused), so they can't be computed from the
// key.
constexpr std::array<FunctionCode, 26> kFunctionCodes{{
    {kVkHome, 1, 1},        {kVkInsert, 2, 2},      {kVkDelete, 3, 3},      {kVkEnd, 4, 4},
    {kVkPrior, 5, 5},       {kVkNext, 6, 6},        {kVkF1 + 0, 11, 23},    {kVkF1 + 1, 12, 24},
    {kVkF1 + 2, 13, 25},    {kVkF1 + 3, 14, 26},    {kVkF1 + 4, 15, 28},    {kVkF1 + 5, 17, 29},
    {kVkF1 + 6, 18, 31},    {kVkF1 + 7, 19, 32},    {kVkF1 + 8, 20, 33},    {kVkF1 + 9, 21, 34},
    {kVkF1 + 10, 23, 23},   {kVkF1 + 11, 24, 24},   {kVkF1 + 12, 25, 25},   {kVkF1 + 13, 26, 26},
    {kVkF1 + 14, 28, 28},   {kVkF1 + 15, 29, 29},   {kVkF1 + 16, 31, 31},   {kVkF1 + 17, 32, 32},
    {kVkF1 + 18, 33, 33},   {kVkF1 + 19, 34, 34},
}};

// VT400 numbers of the editing codes 1-6; index = code - 1.
constexpr std::array<int, 6> kVt400EditingCodes{2, 1, 4, 5, 3, 6};

}  // namespace

std::optional<int> keypad_digit_under_navigation_key(int virtual_key) {
  // The decimal point is no digit and has no place in the table, so Delete is answered first. End,
  // for example, is found at index 1 and gives kVkNumpad0 + 1.
  if (virtual_key == kVkDelete) return kVkDecimal;
  for (int digit = 0; digit < 10; ++digit) {
    if (kNavigationKeyOfDigit[digit] == virtual_key) return kVkNumpad0 + digit;
  }
  return std::nullopt;
}

std::optional<char> nethack_letter(int virtual_key, bool shifted_or_ctrl) {
  int digit = virtual_key - kVkNumpad0;
  if (digit < 1 || digit > 9) return std::nullopt;
  char letter = kNetHackLetters[digit - 1];
  // Keypad 7 gives y, or Y with a modifier; the '.' of keypad 5 is no letter and stays the same.
  if (shifted_or_ctrl && letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  return letter;
}

std::optional<unsigned char> ctrl_digit_byte(int virtual_key) {
  static constexpr unsigned char kBytes[] = {0x00, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x7F};  // Ctrl+2 ... 8
  if (virtual_key >= kVk0 + 2 && virtual_key <= kVk0 + 8) return kBytes[virtual_key - kVk0 - 2];
  if (virtual_key == kVkOemMinus) return 0x1F;
  if (virtual_key == kVkOem8) return 0x1C;
  return std::nullopt;
}

std::optional<char> cursor_key_letter(int virtual_key) {
  switch (virtual_key) {
    case kVkUp: return 'A';
    case kVkDown: return 'B';
    case kVkRight: return 'C';
    case kVkLeft: return 'D';
    case kVkClear: return 'G';
    default: return std::nullopt;
  }
}

void append_cursor_sequence(char letter, bool vt52, bool application, std::string& out) {
  // VT52 mode wins over application mode: Up is then ESC A whatever the application flag says.
  out += vt52 ? "\x1b" : application ? "\x1bO" : "\x1b[";
  out += letter;
}

std::optional<char> keypad_letter(int virtual_key, bool extended, bool shifted_or_ctrl) {
  int digit = virtual_key - kVkNumpad0;
  if (digit >= 0 && digit <= 9) return static_cast<char>('p' + digit);
  switch (virtual_key) {
    case kVkMultiply: return 'j';
    case kVkAdd: return shifted_or_ctrl ? 'l' : 'k';
    case kVkSubtract: return 'm';
    case kVkDecimal: return 'n';
    case kVkDivide: return 'o';
    // The main Enter key gets no letter, so the caller can still treat it as a plain carriage
    // return.
    case kVkReturn: return extended ? std::optional<char>('M') : std::nullopt;
    default: return std::nullopt;
  }
}

void append_keypad_sequence(char letter, bool vt52, std::string& out) {
  if (!vt52) {
    out += "\x1bO";
  } else {
    out += (letter >= 'P' && letter <= 'S') ? "\x1b" : "\x1b?";
  }
  out += letter;
}

std::optional<int> function_code(int virtual_key, bool shifted) {
  for (const FunctionCode& entry : kFunctionCodes) {
    if (entry.virtual_key == virtual_key) return shifted ? entry.shifted_code : entry.code;
  }
  return std::nullopt;
}

int vt400_editing_code(int code, int virtual_key) {
  // Both the key and the code must be in range. Home goes from 1 to 2, Insert from 2 to 1 and Page
  // Up from 5 to 3.
  bool editing_key = virtual_key >= kVkPrior && virtual_key <= kVkDelete;
  if (!editing_key || code < 1 || code > 6) return code;
  return kVt400EditingCodes[code - 1];
}

std::string without_caps_lock(const std::string& text) {
  std::string result = text;
  for (char& c : result) {
    // Swaps the case instead of lowering it, so a letter typed with Shift under Caps Lock comes
    // out as a capital again.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

}  // namespace zelbar
