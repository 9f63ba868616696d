// Keyboard translation: what a key message sends to the connection (an
// escape sequence, a control byte, the key's characters or nothing), and
// the few keys that act on the window instead. Works on KeyEvent only.
#pragma once

#include <array>
#include <string>

#include "frontend/key_event.h"
#include "settings/session_config.h"

namespace zelbar {

// The function-key styles of the LinuxFunctionKeys setting.
enum FunctionKeyStyle : int {
  kFunctionKeysPlain = 0,
  kFunctionKeysLinux = 1,
  kFunctionKeysXtermR6 = 2,
  kFunctionKeysVt400 = 3,
};

// The terminal's modes the keys depend on; the host changes them.
struct TerminalKeyModes {
  bool app_cursor_keys = false;
  bool app_keypad = false;
  bool vt52_mode = false;
  bool newline_mode = false;
  bool autorepeat_off = false;
};

// What some keys do to the window and the terminal instead of sending bytes.
class KeyActions {
 public:
  virtual ~KeyActions() = default;
  virtual void note_key_since_update() = 0;
  virtual void cancel_paste() = 0;
  // Half a screen up (true) or down (false).
  virtual void scroll_half_page(bool up) = 0;
  virtual void paste() = 0;
  virtual void toggle_app_keypad() = 0;
  // Alt+Space and the release of Alt alone: a space for the system menu,
  // which then opens and takes it.
  virtual void open_system_menu() = 0;
  // The critical-stop sound of a compose pair that is not in the table.
  virtual void compose_failed_beep() = 0;
};

using ByteMap = std::array<unsigned char, 256>;

// Character translations the keys pass through: to the server's set, and
// the Cyrillic keyboard table used with Caps Lock.
struct KeyTranslations {
  const ByteMap* outgoing = nullptr;  // null: unchanged
  const ByteMap* cyrillic = nullptr;  // null: unchanged
};

enum class ComposeState { Idle = 0, KeyHeld = 1, WaitFirst = 2, WaitSecond = 3 };

inline constexpr int kKeyNotHandled = -1;

class KeyTranslator {
 public:
  KeyTranslator(const SessionConfig& config, KeyActions& actions, KeyTranslations translations = {});

  // Appends the bytes the key sends to `out` and returns their count, or
  // kKeyNotHandled when the message belongs to the system's default
  // handling (out is then left as it was).
  int key_to_bytes(const KeyEvent& event, const TerminalKeyModes& modes, std::string& out);

  // The window gained the focus.
  void clear_compose() { compose_state_ = ComposeState::Idle; }
  ComposeState compose_state() const { return compose_state_; }

 private:
  struct Keystroke;  // the event as the steps refine it

  void track_compose_key(const KeyEvent& event);
  bool num_lock_is_pf1(const KeyEvent& event, const TerminalKeyModes& modes) const;
  bool remaps_keypad(const Keystroke& key, const TerminalKeyModes& modes) const;
  // Step by step; each returns true when it decided the result.
  bool special_key(const Keystroke& key, const TerminalKeyModes& modes, std::string& out,
                   int& result);
  bool keypad_key(const Keystroke& key, const TerminalKeyModes& modes, std::string& out);
  bool editing_or_function_key(const Keystroke& key, const TerminalKeyModes& modes,
                               std::string& out);
  int characters(const Keystroke& key, std::string& out);
  int key_without_characters(const Keystroke& key);
  unsigned char outgoing(unsigned char byte) const;
  int style() const { return config_.LinuxFunctionKeys; }

  const SessionConfig& config_;
  KeyActions& actions_;
  KeyTranslations translations_;
  ComposeState compose_state_ = ComposeState::Idle;
  int compose_key_ = 0;  // kVkMenu for right Alt, or kVkApps
  char compose_first_ = 0;
  bool alt_alone_pending_ = false;
};

}  // namespace zelbar
