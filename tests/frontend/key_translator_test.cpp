/*
 * Checks how key events become the bytes sent to the host and which window actions they trigger. A
 * table of single key events, each run through a new KeyTranslator with its own settings and
 * terminal modes, covers what does not depend on earlier keys. The fixtures after it keep one
 * translator across several events, since composing and a lone Alt depend on what came before.
 * Events go through key_to_bytes(), which appends to the caller's string and returns a count or
 * kKeyNotHandled, while the RecordingKeyActions given to the translator logs the side effects for
 * comparison.
 */
#include "frontend/key_translator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/key_test_support.h"
#include "settings/session_config.h"

namespace zelbar {
namespace {

using testing::Key;
using testing::RecordingKeyActions;

SessionConfig default_config() { return session_config_defaults({"/tmp", "/tmp/zelbar/"}); }

// One event with the settings and modes it meets and its expected outcome. Count and bytes are
// given separately because 0 and kKeyNotHandled both come with empty bytes: 0 means the key was
// consumed, as with Shift+Page Up, and kKeyNotHandled that it was not, as with Alt+F4.
struct KeyCase {
  const char* name;
  std::function<void(SessionConfig&)> settings;
  TerminalKeyModes modes;
  KeyEvent event;
  int count;  // kKeyNotHandled or the byte count
  std::string bytes;
  // A row that leaves this out asserts that no listed action happened, since the empty default is
  // compared too.
  std::vector<std::string> actions = {};
};

auto none = [](SessionConfig&) {};
TerminalKeyModes normal{};
TerminalKeyModes app_keypad{.app_keypad = true};
TerminalKeyModes app_cursors{.app_cursor_keys = true};
TerminalKeyModes vt52{.vt52_mode = true};
TerminalKeyModes newline{.newline_mode = true};
auto style = [](int s) { return [s](SessionConfig& c) { c.LinuxFunctionKeys = s; }; };

// The explicit length keeps NUL bytes: seq("\0", 1) is one zero byte, where plain conversion from
// the literal would give an empty string.
std::string seq(const char* text, std::size_t n) { return std::string(text, n); }

// Rows name keys as Windows reports them. With Num Lock off, keypad 8 comes as kVkUp without the
// extended flag, while the dedicated arrow has it; that is how application keypad mode can turn
// the former into \x1bOx. Shift adds ten to a function key's number, so Shift+F10 and F20 both
// expect \x1b[34~. Alt puts one ESC in front, so the five bytes of F1 become six.
const std::vector<KeyCase>& key_cases() {
  // Built once on the first call, then shared by reference. Literals such as "\x1b" "D" are split
  // because a hex escape takes in every hex digit that follows, and the D or 8 would become part
  // of it.
  static const std::vector<KeyCase> cases = {
      // Keypad and cursor keys.
      {"keypad 8 with Num Lock on", none, normal, Key(kVkNumpad0 + 8).num_lock().text("8"), 3, "\x1bOx"},
      {"keypad 8 with Num Lock off arrives as Up", none, normal, Key(kVkUp), 3, "\x1b[A"},
      {"dedicated Up in application cursor mode", none, app_cursors, Key(kVkUp).extended(), 3, "\x1bOA"},
      {"application cursors refused by setting", [](SessionConfig& c) { c.NoApplicationCursors = 1; },
       app_cursors, Key(kVkUp).extended(), 3, "\x1b[A"},
      {"cursor key in VT52 mode", none, vt52, Key(kVkLeft).extended(), 2, "\x1b" "D"},
      {"keypad 5 with Num Lock off is Clear", none, normal, Key(kVkClear), 3, "\x1b[G"},
      {"keypad Up remapped in application keypad mode", none, app_keypad, Key(kVkUp), 3, "\x1bOx"},
      {"remapping skipped with the Xterm R6 style", style(kFunctionKeysXtermR6), app_keypad, Key(kVkUp), 3,
       "\x1b[A"},
      {"keypad Enter", none, normal, Key(kVkReturn).extended().text("\r"), 3, "\x1bOM"},
      {"keypad plus", none, normal, Key(kVkAdd).text("+"), 3, "\x1bOk"},
      {"keypad plus with Shift", none, normal, Key(kVkAdd).shift().text("+"), 3, "\x1bOl"},
      {"keypad star", none, normal, Key(kVkMultiply).text("*"), 3, "\x1bOj"},
      {"keypad minus", none, normal, Key(kVkSubtract).text("-"), 3, "\x1bOm"},
      {"keypad point", none, normal, Key(kVkDecimal).text("."), 3, "\x1bOn"},
      {"keypad slash", none, normal, Key(kVkDivide).extended().text("/"), 3, "\x1bOo"},
      {"keypad 0 in VT52 mode", none, vt52, Key(kVkNumpad0).num_lock().text("0"), 3, "\x1b?p"},
      {"Num Lock as PF1 with the VT400 style", style(kFunctionKeysVt400), normal,
       Key(kVkNumLock).extended(), 3, "\x1bOP"},
      {"Num Lock as PF1 in VT52 mode", style(kFunctionKeysVt400), vt52, Key(kVkNumLock).extended(), 2,
       "\x1bP"},
      {"Num Lock as PF1 in application keypad mode", none, app_keypad, Key(kVkNumLock).extended(), 3,
       "\x1bOP"},
      {"Num Lock is only Num Lock otherwise", none, normal, Key(kVkNumLock).extended(), kKeyNotHandled, ""},
      {"Shift+Num Lock is never PF1", style(kFunctionKeysVt400), normal,
       Key(kVkNumLock).extended().shift(), kKeyNotHandled, ""},
      {"NetHack keypad 1", [](SessionConfig& c) { c.NetHackKeypad = 1; }, normal,
       Key(kVkNumpad0 + 1).num_lock().text("1"), 1, "b"},
      {"NetHack keypad 5", [](SessionConfig& c) { c.NetHackKeypad = 1; }, normal,
       Key(kVkNumpad0 + 5).num_lock().text("5"), 1, "."},
      {"NetHack keypad 9 with Ctrl", [](SessionConfig& c) { c.NetHackKeypad = 1; }, normal,
       Key(kVkNumpad0 + 9).ctrl().num_lock(), 1, "U"},
      {"Shift+keypad 8 arrives as Up and counts as shifted", [](SessionConfig& c) { c.NetHackKeypad = 1; },
       normal, Key(kVkUp).num_lock(), 1, "K"},
      {"left Alt with a keypad digit sends ESC and the digit", none, normal,
       Key(kVkNumpad0 + 8).alt().num_lock().text("8"), 2, "\x1b" "8"},

      // Editing and function keys in each style.
      {"F1, plain", none, normal, Key(kVkF1), 5, "\x1b[11~"},
      {"Shift+F1, plain", none, normal, Key(kVkF1).shift(), 5, "\x1b[23~"},
      {"Shift+F10, plain", none, normal, Key(kVkF1 + 9).shift(), 5, "\x1b[34~"},
      {"F12, plain", none, normal, Key(kVkF1 + 11), 5, "\x1b[24~"},
      {"F20, plain", none, normal, Key(kVkF1 + 19), 5, "\x1b[34~"},
      {"F1, Linux", style(kFunctionKeysLinux), normal, Key(kVkF1), 4, "\x1b[[A"},
      {"F5, Linux", style(kFunctionKeysLinux), normal, Key(kVkF1 + 4), 4, "\x1b[[E"},
      {"F6, Linux", style(kFunctionKeysLinux), normal, Key(kVkF1 + 5), 5, "\x1b[17~"},
      {"Shift+F1, Linux", style(kFunctionKeysLinux), normal, Key(kVkF1).shift(), 5, "\x1b[23~"},
      {"F1, Xterm R6", style(kFunctionKeysXtermR6), normal, Key(kVkF1), 3, "\x1bOP"},
      {"F4, Xterm R6 in VT52 mode", style(kFunctionKeysXtermR6), vt52, Key(kVkF1 + 3), 2, "\x1bS"},
      {"F5, Xterm R6", style(kFunctionKeysXtermR6), normal, Key(kVkF1 + 4), 5, "\x1b[15~"},
      {"Home", none, normal, Key(kVkHome).extended(), 4, "\x1b[1~"},
      {"Page Down", none, normal, Key(kVkNext).extended(), 4, "\x1b[6~"},
      {"Home, VT400", style(kFunctionKeysVt400), normal, Key(kVkHome).extended(), 4, "\x1b[2~"},
      {"Page Up, VT400", style(kFunctionKeysVt400), normal, Key(kVkPrior).extended(), 4, "\x1b[3~"},
      {"Insert, VT400 with RXVTHomeEnd", [](SessionConfig& c) { c.LinuxFunctionKeys = 3; c.RXVTHomeEnd = 1; },
       normal, Key(kVkInsert).extended(), 3, "\x1b[H"},
      {"Home with RXVTHomeEnd", [](SessionConfig& c) { c.RXVTHomeEnd = 1; }, normal,
       Key(kVkHome).extended(), 3, "\x1b[H"},
      {"End with RXVTHomeEnd", [](SessionConfig& c) { c.RXVTHomeEnd = 1; }, normal,
       Key(kVkEnd).extended(), 3, "\x1bOw"},
      {"keypad Delete with Num Lock off", none, normal, Key(kVkDelete), 4, "\x1b[3~"},

      // Control bytes.
      {"Backspace is Delete by default", none, normal, Key(kVkBack).text("\b"), 1, "\x7f"},
      {"Backspace", [](SessionConfig& c) { c.BackspaceIsDelete = 0; }, normal, Key(kVkBack).text("\b"), 1,
       "\b"},
      {"Shift+Tab", none, normal, Key(kVkTab).shift().text("\t"), 3, "\x1b[Z"},
      {"Tab", none, normal, Key(kVkTab).text("\t"), 1, "\t"},
      {"Ctrl+Space", none, normal, Key(kVkSpace).ctrl().text(" "), 1, seq("\0", 1)},
      {"Ctrl+Shift+Space", none, normal, Key(kVkSpace).ctrl().shift().text(" "), 1, "\xa0"},
      {"Ctrl+Break", none, normal, Key(kVkCancel).ctrl(), 1, "\x03"},
      {"Ctrl+2", none, normal, Key(kVk0 + 2).ctrl(), 1, seq("\0", 1)},
      {"Ctrl+3", none, normal, Key(kVk0 + 3).ctrl(), 1, "\x1b"},
      {"Ctrl+8", none, normal, Key(kVk0 + 8).ctrl(), 1, "\x7f"},
      {"Ctrl+minus", none, normal, Key(kVkOemMinus).ctrl(), 1, "\x1f"},
      {"Ctrl with the OEM key 0xDF", none, normal, Key(kVkOem8).ctrl(), 1, "\x1c"},
      {"Ctrl+A gives its character", none, normal, Key(kVkA).ctrl().text("\x01"), 1, "\x01"},
      {"Return", none, normal, Key(kVkReturn).text("\r"), 1, "\r"},
      {"Return in newline mode", none, newline, Key(kVkReturn).text("\r"), 2, "\r\n"},
      {"Shift+Return in newline mode", none, newline, Key(kVkReturn).shift().text("\r"), 1, "\r"},

      // Alt.
      {"Alt+x", none, normal, Key(kVkA + 23).alt().text("x"), 2, "\x1bx"},
      {"Alt+F1", none, normal, Key(kVkF1).alt(), 6, "\x1b\x1b[11~"},
      {"Alt+F4 closes the window", none, normal, Key(kVkF1 + 3).alt(), kKeyNotHandled, ""},
      {"Alt+F4 without AltF4", [](SessionConfig& c) { c.AltF4 = 0; }, normal, Key(kVkF1 + 3).alt(), 6,
       "\x1b\x1b[14~"},
      {"Alt+Space opens the menu", [](SessionConfig& c) { c.AltSpace = 1; }, normal,
       Key(kVkSpace).alt().text(" "), kKeyNotHandled, "", {"menu"}},
      {"Alt+Space without AltSpace", [](SessionConfig& c) { c.AltSpace = 0; }, normal,
       Key(kVkSpace).alt().text(" "), 2, "\x1b "},
      {"Alt alone without AltOnly", none, normal, Key(kVkMenu).alt(), 0, ""},

      // Window actions.
      {"Shift+Page Up scrolls", none, normal, Key(kVkPrior).extended().shift(), 0, "", {"scroll up"}},
      {"Shift+Page Down scrolls", none, normal, Key(kVkNext).extended().shift(), 0, "", {"scroll down"}},
      {"Shift+Insert pastes", none, normal, Key(kVkInsert).extended().shift(), 0, "", {"paste"}},
      {"Ctrl+Pause toggles the keypad", none, normal, Key(kVkPause).ctrl(), 0, "", {"toggle keypad"}},

      // Characters.
      {"a plain letter", none, normal, Key(kVkA).text("a"), 1, "a"},
      {"a Windows-1252 letter", none, normal, Key(kVkA).text("\xe9"), 1, "\xe9"},
      {"a key without characters", none, normal, Key(kVkShift).shift(), kKeyNotHandled, ""},
      {"a release without characters", none, normal, Key(kVkA).released(), kKeyNotHandled, ""},
      {"unknown keyboard state counts every key up", none, normal, Key(kVkTab).shift().state_unknown().text("\t"),
       1, "\t"},
      {"autorepeat off drops a repeat", none, TerminalKeyModes{.autorepeat_off = true},
       Key(kVkA).repeated().text("a"), 0, ""},
      {"autorepeat on keeps a repeat", none, normal, Key(kVkA).repeated().text("a"), 1, "a"},
  };
  return cases;
}

TEST(KeyToBytes, EveryCaseSendsItsBytes) {
  for (const KeyCase& c : key_cases()) {
    SessionConfig config = default_config();
    c.settings(config);
    RecordingKeyActions actions;
    // A translator keeps state between keys, such as a pair being composed, so each row gets a new
    // one and the order of the rows does not matter.
    KeyTranslator translator(config, actions);
    // Text already in the buffer must survive. key_to_bytes() appends, and its count covers only
    // the new bytes, so plain F1 returns 5 while out grows from 6 to 11.
    std::string out = "prefix";
    int count = translator.key_to_bytes(c.event, c.modes, out);
    EXPECT_EQ(count, c.count) << c.name;
    EXPECT_EQ(out, "prefix" + c.bytes) << c.name;
    EXPECT_EQ(actions.actions, c.actions) << c.name;
  }
}

// Shows the two byte maps at work. The outgoing map turns \xe9 into \x82. For the second key Caps
// Lock is on and the text is 'A', yet the Cyrillic entry for lower-case 'a' is the one used,
// giving \xf4.
TEST(KeyToBytes, OutgoingAndCyrillicTranslations) {
  SessionConfig config = default_config();
  config.CapsLockCyr = 1;
  ByteMap outgoing{}, cyrillic{};
  // Both maps begin as identity, so bytes other than the one changed in each below pass through as
  // they are.
  for (int i = 0; i < 256; ++i) outgoing[i] = cyrillic[i] = static_cast<unsigned char>(i);
  outgoing[0xE9] = 0x82;
  cyrillic['a'] = 0xF4;
  RecordingKeyActions actions;
  KeyTranslator translator(config, actions, {&outgoing, &cyrillic});
  std::string out;
  EXPECT_EQ(translator.key_to_bytes(Key(kVkA).text("\xe9"), {}, out), 1);
  EXPECT_EQ(out, "\x82");
  out.clear();
  // Caps Lock is hidden from the letter, then the Cyrillic key table applies.
  EXPECT_EQ(translator.key_to_bytes(Key(kVkA).caps_lock().text("A"), {}, out), 1);
  EXPECT_EQ(out, "\xf4");
}

// Four events run through one translator: A pressed, A released, Shift pressed and Page Down
// pressed. The two for A are noted, giving 2; the three presses cancel a paste, giving 3, and the
// release does not.
TEST(KeyToBytes, EveryKeyNotesTheUpdateAndEveryPressCancelsPaste) {
  SessionConfig config = default_config();
  RecordingKeyActions actions;
  KeyTranslator translator(config, actions);
  std::string out;
  translator.key_to_bytes(Key(kVkA).text("a"), {}, out);
  translator.key_to_bytes(Key(kVkA).released(), {}, out);
  translator.key_to_bytes(Key(kVkShift).shift(), {}, out);
  translator.key_to_bytes(Key(kVkNext).extended(), {}, out);
  EXPECT_EQ(actions.keys_since_update, 2);  // Shift and Page Down do not count
  EXPECT_EQ(actions.paste_cancels, 3);
}

class AltAlone : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the translator already exists when AltOnly
  // is set. The tests therefore need it to read this config object as keys arrive, not values
  // taken at construction. The Compose fixture relies on the same thing.
  AltAlone() { config.AltOnly = 1; }
  int send(const KeyEvent& event) {
    std::string out;
    return translator.key_to_bytes(event, {}, out);
  }
  SessionConfig config = default_config();
  RecordingKeyActions actions;
  KeyTranslator translator{config, actions};
};

// The press only arms the menu, as the empty list after it shows; the release opens it. Neither
// event counts as handled.
TEST_F(AltAlone, PressAndReleaseOpenTheMenu) {
  EXPECT_EQ(send(Key(kVkMenu).alt()), kKeyNotHandled);
  EXPECT_TRUE(actions.actions.empty());
  EXPECT_EQ(send(Key(kVkMenu).released()), kKeyNotHandled);
  EXPECT_EQ(actions.actions, std::vector<std::string>{"menu"});
}

TEST_F(AltAlone, AnotherKeyInBetweenKeepsTheMenuClosed) {
  send(Key(kVkMenu).alt());
  send(Key(kVkA + 23).alt().text("x"));
  send(Key(kVkMenu).released());
  EXPECT_TRUE(actions.actions.empty());
}

// Keeps one translator across events, because a composed character takes the compose key and then
// two more keys. The state is WaitFirst once the compose key is let go, and Idle again after the
// second character, whether or not the pair exists.
class Compose : public ::testing::Test {
 protected:
  Compose() { config.ComposeKey = 1; }
  // Presses and lets go of the compose key (right Alt unless told otherwise).
  void compose_key(bool application = false) {
    if (application) {
      send(Key(kVkApps).extended());
      send(Key(kVkApps).extended().released());
    } else {
      send(Key(kVkMenu).right_alt());
      // The Alt fields are off by the time the key goes up, so the extended flag is what tells
      // right Alt's release from left Alt's.
      send(Key(kVkMenu).extended().released());
    }
  }
  std::string send(const KeyEvent& event) {
    std::string out;
    translator.key_to_bytes(event, {}, out);
    return out;
  }
  // Sends each character with the virtual key of A: composing goes by the event's text, so the key
  // code need not match.
  std::string type(char c) { return send(Key(kVkA).text(std::string(1, c))); }
  SessionConfig config = default_config();
  RecordingKeyActions actions;
  KeyTranslator translator{config, actions};
};

// The first character of a pair sends nothing and the second sends the result. The second round
// uses the Apps key, so both compose keys are covered.
TEST_F(Compose, PairsInEitherOrderMakeTheCharacter) {
  compose_key();
  EXPECT_EQ(translator.compose_state(), ComposeState::WaitFirst);
  EXPECT_EQ(type('\''), "");
  EXPECT_EQ(type('e'), "\xe9");
  compose_key(true);
  EXPECT_EQ(type('e'), "");
  EXPECT_EQ(type('\''), "\xe9");
  EXPECT_EQ(type('x'), "x");  // composing has ended
  EXPECT_TRUE(actions.actions.empty());
}

// E and e form no pair. Both are swallowed, one beep is recorded, and the next key starts afresh.
TEST_F(Compose, UnknownPairBeepsAndSendsNothing) {
  compose_key();
  type('E');
  EXPECT_EQ(type('e'), "");
  EXPECT_EQ(actions.actions, std::vector<std::string>{"beep"});
  EXPECT_EQ(translator.compose_state(), ComposeState::Idle);
}

// The letter arrives between the press and the release of right Alt, so the key served as a
// modifier for that stroke and its release must not begin a pair.
TEST_F(Compose, AnotherKeyWhileTheComposeKeyIsHeldCancels) {
  send(Key(kVkMenu).right_alt());
  send(Key(kVkA).right_alt().text("a"));
  send(Key(kVkMenu).extended().released());
  EXPECT_EQ(translator.compose_state(), ComposeState::Idle);
}

TEST_F(Compose, LeftAltCancelsAPairInProgress) {
  compose_key();
  EXPECT_EQ(send(Key(kVkA + 23).alt().text("x")), "\x1bx");
  EXPECT_EQ(translator.compose_state(), ComposeState::Idle);
}

TEST_F(Compose, OffWithoutTheSetting) {
  config.ComposeKey = 0;
  compose_key();
  EXPECT_EQ(translator.compose_state(), ComposeState::Idle);
  EXPECT_EQ(type('a'), "a");
}

// Without the clearing, the apostrophe would be held as the first half of a pair and send nothing;
// here it comes out as itself.
TEST_F(Compose, FocusClearsTheState) {
  compose_key();
  translator.clear_compose();
  EXPECT_EQ(type('\''), "'");
}

// One buffer collects what seven events append: the first press gives a, the five repeats are
// dropped and the release adds nothing.
TEST(KeyToBytes, AutorepeatOffSendsAHeldKeyOnce) {
  SessionConfig config = default_config();
  RecordingKeyActions actions;
  KeyTranslator translator(config, actions);
  TerminalKeyModes modes{.autorepeat_off = true};
  std::string out;
  translator.key_to_bytes(Key(kVkA).text("a"), modes, out);
  for (int i = 0; i < 5; ++i) translator.key_to_bytes(Key(kVkA).repeated().text("a"), modes, out);
  translator.key_to_bytes(Key(kVkA).released(), modes, out);
  EXPECT_EQ(out, "a");
}

}  // namespace
}  // namespace zelbar
