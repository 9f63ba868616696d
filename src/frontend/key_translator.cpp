/*
 * Turns one key message into bytes for the connection, an action on the window, or a refusal that
 * leaves the message to the system. key_to_bytes advances the compose state, gathers the modifiers
 * into a Keystroke and offers a press to special_key; what remains goes by its characters or,
 * without any, to the handling of Alt alone. The compose state and the pending Alt flag last from
 * one message to the next, so releases must be passed in too, in the order they happen. The
 * settings and actions are held by reference and must outlive the translator.
 */
#include "frontend/key_translator.h"

#include <cstdio>
#include <optional>

#include "frontend/compose_table.h"
#include "frontend/key_sequences.h"

namespace zelbar {

// Unlike the KeyEvent it is filled from, vk and shift_state may be rewritten when a navigation key
// is taken back to its keypad digit.
struct KeyTranslator::Keystroke {
  int vk = 0;
  bool extended = false;
  bool pressed = false;
  bool repeat = false;
  bool left_alt = false;
  bool right_alt = false;
  bool num_lock = false;
  bool caps_lock = false;
  bool pf1 = false;     // Num Lock taken as the PF1 key
  int shift_state = 0;  // 1 Shift, 2 Ctrl
  std::string text;

  bool shifted() const { return (shift_state & 1) != 0; }
};

namespace {

constexpr char kEsc = '\x1b';

bool is_printable_ascii(unsigned char c) { return c >= 0x21 && c <= 0x7F; }

}  // namespace

KeyTranslator::KeyTranslator(const SessionConfig& config, KeyActions& actions,
                             KeyTranslations translations)
    : config_(config), actions_(actions), translations_(translations) {}

unsigned char KeyTranslator::outgoing(unsigned char byte) const {
  return translations_.outgoing ? (*translations_.outgoing)[byte] : byte;
}

// The compose key is right Alt or the Application key; holding it and
// letting go starts a pair.
void KeyTranslator::track_compose_key(const KeyEvent& event) {
  if (!config_.ComposeKey) {
    compose_state_ = ComposeState::Idle;
    return;
  }
  bool right_alt_key = event.virtual_key == kVkMenu && event.extended;
  bool candidate = right_alt_key || event.virtual_key == kVkApps;
  // The choice between the two compose keys is made only while idle, so the other one can't take
  // over a pair that is already under way.
  if (candidate && compose_state_ == ComposeState::Idle) {
    compose_key_ = right_alt_key ? kVkMenu : kVkApps;
  }
  bool is_compose_key = candidate && event.virtual_key == compose_key_;
  if (is_compose_key) {
    // A fresh press restarts the pair from any state, and only a release straight after it starts
    // waiting for characters. An auto-repeated press falls through to Idle, so holding the key too
    // long cancels the pair.
    if (event.pressed() && !event.repeat()) {
      compose_state_ = ComposeState::KeyHeld;
    } else if (event.released && compose_state_ == ComposeState::KeyHeld) {
      compose_state_ = ComposeState::WaitFirst;
    } else {
      compose_state_ = ComposeState::Idle;
    }
  } else if (compose_state_ == ComposeState::KeyHeld && event.virtual_key != kVkControl) {
    compose_state_ = ComposeState::Idle;
  }
}

// Shift+Num Lock is never PF1, which leaves a way to change the lock itself. The VT400 style takes
// the key in any keypad mode; the plain and Linux styles only while the host has application
// keypad mode on and the settings allow it.
bool KeyTranslator::num_lock_is_pf1(const KeyEvent& event, const TerminalKeyModes& modes) const {
  if (event.virtual_key != kVkNumLock || event.shift) return false;
  if (style() == kFunctionKeysVt400) return true;
  return (style() == kFunctionKeysPlain || style() == kFunctionKeysLinux) && modes.app_keypad &&
         !config_.NoApplicationKeys;
}

bool KeyTranslator::remaps_keypad(const Keystroke& key, const TerminalKeyModes& modes) const {
  return key.left_alt ||
         (modes.app_keypad && !config_.NoApplicationKeys && style() != kFunctionKeysXtermR6) ||
         style() == kFunctionKeysVt400 || config_.NetHackKeypad ||
         compose_state_ != ComposeState::Idle;
}

int KeyTranslator::key_to_bytes(const KeyEvent& event, const TerminalKeyModes& modes,
                                std::string& out) {
  KeyEvent state = event;
  // With an unreadable keyboard state the modifiers count as up, and the compose and PF1 steps
  // below are skipped, leaving a pair in progress as it was.
  if (!state.state_known) {
    state.shift = state.ctrl = state.alt = state.right_alt = false;
    state.num_lock = state.caps_lock = false;
  }
  Keystroke key;
  key.vk = state.virtual_key;
  key.extended = state.extended;
  key.pressed = state.pressed();
  key.repeat = state.repeat();
  key.text = state.text;
  if (state.state_known) {
    track_compose_key(state);
    key.pf1 = num_lock_is_pf1(state, modes);
    // The Num Lock press that stands for PF1 does not change the lock.
    if (key.pf1 && key.pressed && !key.repeat) state.num_lock = !state.num_lock;
  }
  // Must come after the compose tracking, because a suppressed repeat of the compose key still has
  // to cancel the pair.
  if (modes.autorepeat_off && key.repeat) return 0;

  key.right_alt = state.right_alt;
  // Right Alt takes precedence: with both Alt keys down neither the ESC prefix nor the left Alt
  // shortcuts apply.
  key.left_alt = state.alt && !state.right_alt;
  key.shift_state = (state.shift ? 1 : 0) + (state.ctrl ? 2 : 0);
  key.num_lock = state.num_lock;
  key.caps_lock = state.caps_lock;

  if (key.vk != kVkShift && key.vk != kVkPrior && key.vk != kVkNext) actions_.note_key_since_update();
  if (key.pressed) actions_.cancel_paste();
  // Another key pressed while Alt is down means Alt was not used alone, so its release will not
  // open the system menu.
  if (key.pressed && key.vk != kVkMenu) alt_alone_pending_ = false;

  if ((compose_state_ == ComposeState::WaitFirst || compose_state_ == ComposeState::WaitSecond) &&
      key.left_alt) {
    compose_state_ = ComposeState::Idle;
  }

  if (!key.extended && remaps_keypad(key, modes)) {
    if (auto digit = keypad_digit_under_navigation_key(key.vk)) {
      key.vk = *digit;
      // With Num Lock on, a keypad key arrives as a navigation key because Shift is held, and
      // Windows hides that Shift, so it is put back. Shift+keypad 7 comes in as Home, becomes
      // digit 7 with shift_state 1, and gives Y in the NetHack layout.
      if (key.num_lock) key.shift_state |= 1;
    }
  }

  if (key.pressed && !key.right_alt && compose_state_ == ComposeState::Idle) {
    std::size_t mark = out.size();
    int result = 0;
    if (special_key(key, modes, out, result)) return result;
    // special_key may have put an ESC in front before giving up; it is removed here because
    // characters() adds its own.
    out.resize(mark);
  }

  if (!key.text.empty()) return characters(key, out);
  return key_without_characters(key);
}

// Keys that send sequences or act on the window. With left Alt an ESC goes
// in front of the sequence.
bool KeyTranslator::special_key(const Keystroke& key, const TerminalKeyModes& modes,
                                std::string& out, int& result) {
  // The count is taken from here, so it includes the ESC. Alt+F4 in the plain style with AltF4 off
  // sends ESC ESC [ 1 4 ~, which is 6 bytes.
  std::size_t mark = out.size();
  if (key.left_alt) out += kEsc;
  auto produced = [&] {
    result = static_cast<int>(out.size() - mark);
    return true;
  };
  auto nothing = [&] {
    out.resize(mark);
    result = 0;
    return true;
  };

  if (key.shift_state == 1 && (key.vk == kVkPrior || key.vk == kVkNext)) {
    actions_.scroll_half_page(key.vk == kVkPrior);
    return nothing();
  }
  if (key.shift_state == 1 && key.vk == kVkInsert) {
    actions_.paste();
    return nothing();
  }
  if (key.left_alt && key.vk == kVkF1 + 3 && config_.AltF4) {
    // A refusal promises that out is unchanged, so the ESC has to go before returning.
    out.resize(mark);
    result = kKeyNotHandled;
    return true;
  }
  if (key.left_alt && key.vk == kVkSpace && config_.AltSpace) {
    actions_.open_system_menu();
    out.resize(mark);
    result = kKeyNotHandled;
    return true;
  }
  if (key.shift_state == 2 && key.vk == kVkPause) {
    actions_.toggle_app_keypad();
    return nothing();
  }
  if (config_.NetHackKeypad && !key.left_alt) {
    if (auto letter = nethack_letter(key.vk, key.shift_state != 0)) {
      out += *letter;
      return produced();
    }
  }
  if (!key.left_alt && keypad_key(key, modes, out)) return produced();

  if (key.vk == kVkBack && key.shift_state == 0) {
    out += config_.BackspaceIsDelete ? '\x7f' : '\x08';
    return produced();
  }
  if (key.vk == kVkTab && key.shift_state == 1) {
    out += "\x1b[Z";
    return produced();
  }
  if (key.vk == kVkSpace && key.shift_state == 2) {
    // A NUL is a real byte of the output, so callers must go by the count or the string's length
    // and not treat out as a C string.
    out += '\0';
    return produced();
  }
  if (key.vk == kVkSpace && key.shift_state == 3) {
    out += '\xa0';
    return produced();
  }
  if (key.vk == kVkCancel && key.shift_state == 2) {
    out += '\x03';
    return produced();
  }
  if (key.shift_state == 2) {
    if (auto byte = ctrl_digit_byte(key.vk)) {
      out += static_cast<char>(*byte);
      return produced();
    }
  }
  if (key.vk == kVkReturn && key.shift_state == 0 && modes.newline_mode) {
    out += "\r\n";
    return produced();
  }
  if (editing_or_function_key(key, modes, out)) return produced();
  if (auto letter = cursor_key_letter(key.vk)) {
    append_cursor_sequence(*letter, modes.vt52_mode,
                           modes.app_cursor_keys && !config_.NoApplicationCursors, out);
    return produced();
  }
  if (key.vk == kVkReturn) {
    out += '\r';
    return produced();
  }
  return false;
}

bool KeyTranslator::keypad_key(const Keystroke& key, const TerminalKeyModes& modes,
                               std::string& out) {
  std::optional<char> letter =
      key.pf1 ? std::optional<char>('P') : keypad_letter(key.vk, key.extended, key.shift_state != 0);
  if (!letter) return false;
  append_keypad_sequence(*letter, modes.vt52_mode, out);
  return true;
}

bool KeyTranslator::editing_or_function_key(const Keystroke& key, const TerminalKeyModes& modes,
                                            std::string& out) {
  std::optional<int> code = function_code(key.vk, key.shifted());
  if (!code) return false;
  if (style() == kFunctionKeysVt400) code = vt400_editing_code(*code, key.vk);
  int f = key.vk - kVkF1;  // 0 for F1
  // Linux style sends F1 to F5 as ESC [ [ A to E, so F3 ends in C. With Shift the numbered form
  // below is used instead.
  if (style() == kFunctionKeysLinux && !key.shifted() && f >= 0 && f <= 4) {
    out += "\x1b[[";
    out += static_cast<char>('A' + f);
    return true;
  }
  if (style() == kFunctionKeysXtermR6 && !key.shifted() && f >= 0 && f <= 3) {
    out += modes.vt52_mode ? "\x1b" : "\x1bO";
    out += static_cast<char>('P' + f);
    return true;
  }
  if (config_.RXVTHomeEnd && *code == 1) {
    out += "\x1b[H";
    return true;
  }
  if (config_.RXVTHomeEnd && *code == 4) {
    out += "\x1bOw";
    return true;
  }
  // The codes have at most two digits, so the longest sequence takes 5 characters and the
  // terminating null.
  char sequence[16];
  std::snprintf(sequence, sizeof sequence, "\x1b[%d~", *code);
  out += sequence;
  return true;
}

// The key's characters, or the steps of a compose pair.
int KeyTranslator::characters(const Keystroke& key, std::string& out) {
  std::string text = key.text;
  if (config_.CapsLockCyr && key.caps_lock) text = without_caps_lock(text);
  std::size_t mark = out.size();
  for (char c : text) {
    unsigned char ch = static_cast<unsigned char>(c);
    // The first character is only remembered, so this key sends nothing and returns 0. A space is
    // outside the accepted range and ends the pair, then goes out as itself.
    if (compose_state_ == ComposeState::WaitFirst && is_printable_ascii(ch)) {
      compose_first_ = c;
      compose_state_ = ComposeState::WaitSecond;
      continue;
    }
    if (compose_state_ == ComposeState::WaitSecond && is_printable_ascii(ch)) {
      // The pair is over whether or not the table knows it, so a failed lookup can't catch the
      // next key.
      compose_state_ = ComposeState::Idle;
      std::optional<unsigned char> code = compose_lookup(compose_first_, c);
      if (!code) {
        actions_.compose_failed_beep();
        out.resize(mark);
        return 0;
      }
      out += static_cast<char>(outgoing(*code));
      continue;
    }
    compose_state_ = ComposeState::Idle;
    // Characters that come with a release go out as they are, with no ESC and no translation.
    if (!key.pressed) {
      out += c;
      continue;
    }
    if (key.left_alt) out += kEsc;
    // The Cyrillic table comes before the server's set, which expects its result as input.
    if (key.caps_lock && config_.CapsLockCyr && translations_.cyrillic) ch = (*translations_.cyrillic)[ch];
    out += static_cast<char>(outgoing(ch));
  }
  return static_cast<int>(out.size() - mark);
}

int KeyTranslator::key_without_characters(const Keystroke& key) {
  if (key.vk != kVkMenu) return kKeyNotHandled;
  // Returning 0 claims the Alt message, so the system's default handling does not get it; the
  // AltOnly paths below let it through.
  if (!config_.AltOnly) return 0;
  if (key.pressed) {
    alt_alone_pending_ = true;
    return kKeyNotHandled;
  }
  if (alt_alone_pending_) {
    alt_alone_pending_ = false;
    actions_.open_system_menu();
  }
  return kKeyNotHandled;
}

}  // namespace zelbar
