// Key bindings: their printable forms, the commands that define, list,
// capture and run them, and the keys reaching them through the discipline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/key_binding_commands.h"
#include "defs/key_bindings.h"
#include "input_fixture.h"

namespace zelbar::testing {
namespace {

TEST(KeySequenceTextTest, PrintableFormsAndTheirReading) {
  struct Case {
    std::string bytes;
    const char* text;
  } cases[] = {
      {"\x1bOp", "^[Op"},
      {"\t", "^I"},
      {"\x7f", "^?"},
      {"a=b", "a\\=b"},
      {"^{}();\"", "\\^\\{\\}\\(\\)\\;\\\""},
      {"\x9b", "\\233"},
      {"\\", "\\134"},
      {std::string(1, '\0'), "\\000"},
  };
  // Each pair is checked in both directions. Tab, 0x09, shows as a caret and the character 0x40
  // higher, I. Bytes without a caret form take three octal digits: 0x9b is 155 = 2*64 + 3*8 + 3,
  // hence 233. The backslash is written in octal too, and so is the zero byte.
  for (const Case& c : cases) {
    EXPECT_EQ(key_sequence_text(c.bytes), c.text);
    EXPECT_EQ(parse_key_sequence(c.text), c.bytes) << c.text;
  }
}

TEST(KeySequenceTextTest, EverySequenceReadsBackTheSame) {
  for (int b = 0; b < 256; ++b) {
    // The byte under test stands both in the middle and at the end, so a form that swallowed the
    // following "x", or needed a character after it, would be noticed.
    std::string bytes = {'\x1b', static_cast<char>(b), 'x', static_cast<char>(b)};
    EXPECT_EQ(parse_key_sequence(key_sequence_text(bytes)), bytes) << b;
  }
}

// The unescaped equals sign ends the sequence, and the action after it is not read. \e gives a
// plain letter e; the escape byte is written ^[ or \033. An octal form takes three digits at most,
// so \0334 is the escape byte followed by "4".
TEST(KeySequenceTextTest, ReadingStopsAtTheEqualsSign) {
  struct Case {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"\\eOq=kill", "eOq"},
      {"^[Oq=kill", "\x1bOq"},
      {"\\033Oq", "\x1bOq"},
      {"^1x", "x"},  // a caret before anything else gives nothing
      {"^", ""},
      {"a\\\\^A", "a\\^A"},  // a doubled backslash makes the next character literal too
      {"\\0334", "\x1b" "4"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_key_sequence(c.text), c.bytes) << c.text;
}

class KeyBindingTest : public InputFixture {};

TEST_F(KeyBindingTest, ListsTheDefaultsByKind) {
  // Without an argument only the bindings that run commands are listed; the editing ones, whose
  // action starts with &, need "#bind edit".
  type("#bind");
  EXPECT_EQ(echoed(),
            "#user-defined keys:\r\n"
            "#bind KP0 ^[Op=flee\r\n#bind KP2 ^[Or=s\r\n#bind KP3 ^[Os=d\r\n#bind KP4 ^[Ot=w\r\n"
            "#bind KP5 ^[Ou=exits\r\n#bind KP6 ^[Ov=e\r\n#bind KP7 ^[Ow=look\r\n#bind KP8 ^[Ox=n\r\n"
            "#bind KP9 ^[Oy=u\r\n");
  type("#bind edit");
  EXPECT_EQ(echoed(),
            "#line-editing keys:\r\n"
            "#bind C-n ^N=&next-line\r\n#bind C-p ^P=&prev-line\r\n#bind Down ^[[B=&next-line\r\n"
            "#bind Tab ^I=&complete-word\r\n#bind Up ^[[A=&prev-line\r\n");
  for (KeyBinding* b = input().bindings().first(); b;) {
    // The name is copied and the pointer advanced before remove(), because the binding, its name
    // and its link may be gone afterwards.
    std::string name = b->name;
    b = b->next.get();
    input().bindings().remove(name);
  }
  echoed();
  type("#bind");
  EXPECT_EQ(echoed(), "#no key bindings defined.\r\n");
  // Brings the defaults back into the emptied list, with KP7 as the sample.
  reset_key_bindings(input());
  EXPECT_EQ(input().bindings().find("KP7")->text, "look");
}

TEST_F(KeyBindingTest, ANewBindingLearnsItsKeyFromTheNextKeystroke) {
  type("#bind F1=cast heal");
  EXPECT_EQ(echoed(), "#please press the key `F1' : ");
  key("\x1bOP");
  EXPECT_EQ(echoed(), "\r\n#new key binding: F1 ^[OP=cast heal\r\n");
  // With info messages on, a capture also sends an empty line; the test with "-info" shows that it
  // is not sent then.
  EXPECT_EQ(sent(), "\n");
  EXPECT_EQ(line().text(), "") << "the captured key is not edited";

  // The same key pressed again is no longer captured and runs its new command.
  key("\x1bOP");
  EXPECT_EQ(sent(), "cast heal\n");
  EXPECT_EQ(echoed(), "cast heal\r\n");
}

TEST_F(KeyBindingTest, CaptureRefusesPlainKeysAndKeysAlreadyBound) {
  type("#bind F1=cast heal");
  echoed();
  // A plain printable key is refused, since binding it would take the letter away from typing.
  // Unlike the conflicts below, this refusal still sends an empty line.
  key("a");
  EXPECT_EQ(echoed(), "\r\n#that is not a redefinable key.\r\n");
  EXPECT_EQ(sent(), "\n");
  EXPECT_EQ(input().bindings().find("F1"), nullptr);

  type("#bind F2=x");
  key("\x1bOx");
  EXPECT_EQ(echoed(), "#please press the key `F2' : \r\n#key already bound as: KP8 ^[Ox=n\r\n");
  type("#bind F3=x");
  // All the keypad defaults start with these two bytes; the message names the first of them in the
  // list, KP0.
  key("\x1bO");  // a prefix of bound keys conflicts as well
  EXPECT_NE(echoed().find("#key already bound as: KP0 ^[Op=flee"), std::string::npos);
  EXPECT_EQ(input().bindings().find("F3"), nullptr);
  // sent() was last read before F2, so this covers both conflicts.
  EXPECT_EQ(sent(), "");
}

TEST_F(KeyBindingTest, WithInfoOffACaptureSaysNothingAndSendsNothing) {
  type("#option -info");
  type("#bind F1=kick");
  echoed();
  key("\x1bOP");
  EXPECT_EQ(echoed(), "\r\n");
  EXPECT_EQ(sent(), "");
  // The capture is silent, but the binding is made all the same.
  ASSERT_NE(input().bindings().find("F1"), nullptr);
}

TEST_F(KeyBindingTest, TheThreePartFormNamesTheSequence) {
  struct Case {
    const char* line;
    std::string sequence;
    const char* message;
  } cases[] = {
      {"#bind x \\eOq=kill", "eOq", "#new key binding: x \\eOq=kill\r\n"},
      {"#bind x ^[Oq=kill", "\x1bOq", "#redefined key: x ^[Oq=kill\r\n"},
      {"#bind x \\033Oq=kill", "\x1bOq", "#redefined key: x \\033Oq=kill\r\n"},
  };
  // The cases build on each other: the first creates x, the later ones redefine it. The message
  // repeats the sequence as it was typed, so \033 is not rewritten as ^[, though both store the
  // same bytes.
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(echoed(), c.message) << c.line;
    KeyBinding* b = input().bindings().find("x");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->sequence, c.sequence) << c.line;
  }
  // In the form with a sequence, an empty action is a syntax error; only the form with a name
  // alone takes it as a request to delete.
  type("#bind y ^[Oz=");
  EXPECT_EQ(echoed(), "#syntax error: `#bind y ^[Oz='\r\n");
  type("#bind y ^[Oz");
  EXPECT_EQ(echoed(), "#syntax error: `#bind y ^[Oz'\r\n");
  EXPECT_EQ(input().bindings().find("y"), nullptr);

  type("#bind z ^[[15~=&to-history kill orc");
  KeyBinding* z = input().bindings().find("z");
  ASSERT_NE(z, nullptr);
  // The line printed for a binding is itself a valid #bind command, including the argument of the
  // editing function.
  EXPECT_EQ(binding_line("bind", *z), "#bind z ^[[15~=&to-history kill orc\r\n");
}

TEST_F(KeyBindingTest, ANameAndAnActionChangeOnlyTheAction) {
  type("#bind Up=&prev-line");
  EXPECT_EQ(echoed(), "#redefined key: Up ^[[A=&prev-line\r\n");
  // A binding can change its kind while it keeps its sequence: Up turns from an editing function
  // into a command, and KP7 below goes the other way.
  type("#bind Up=look");
  echoed();
  key(kUp);
  EXPECT_EQ(sent(), "look\n");
  type("#bind KP7=&clear-line");
  keys("abc");
  key("\x1bOw");
  EXPECT_EQ(line().text(), "");
}

TEST_F(KeyBindingTest, AnEmptyActionDeletes) {
  type("#bind KP5=");
  EXPECT_EQ(echoed(), "#deleting key binding: KP5 ^[Ou=exits\r\n");
  type("#bind KP5=");
  EXPECT_EQ(echoed(), "#no such key: `KP5'\r\n");
  key("\x1bOu");
  EXPECT_EQ(sent(), "");
}

TEST_F(KeyBindingTest, TheShowFormPutsTheDefinitionIntoTheInputLine) {
  // Typed through the discipline instead of type(), because the answer is placed in the input line
  // that is being edited.
  keys("#bind KP7\r");
  EXPECT_EQ(line().text(), "#bind KP7 ^[Ow=look");
  EXPECT_EQ(terminal.row(), "#bind KP7 ^[Ow=look");
  // Ready to edit: change the command and submit.
  for (int i = 0; i < 4; ++i) key("\x7f");
  keys("exits\r");
  EXPECT_EQ(input().bindings().find("KP7")->text, "exits");
  keys("#bind F9\r");
  EXPECT_NE(echoed().find("#no such key: `F9'\r\n"), std::string::npos);
  EXPECT_EQ(line().text(), "");
}

TEST_F(KeyBindingTest, RebindTakesTheNextKeystrokeAsTheNewSequence) {
  type("#rebind");
  EXPECT_EQ(echoed(), "#rebind: missing key.\r\n");
  type("#rebind F7");
  EXPECT_EQ(echoed(), "#no such key: `F7'\r\n");
  type("#rebind KP7");
  EXPECT_EQ(echoed(), "#please press the key `KP7' : ");
  key("\x1bOx");
  EXPECT_EQ(echoed(), "#key already bound as: KP8 ^[Ox=n\r\n");
  // The conflict ends the capture and leaves the old sequence in place, so #rebind has to be given
  // again.
  EXPECT_EQ(input().bindings().find("KP7")->sequence, "\x1bOw");
  type("#rebind KP7");
  key("\x1b[17~");
  EXPECT_EQ(echoed(), "#please press the key `KP7' : #redefined key: KP7 ^[[17~=look\r\n");
  key("\x1b[17~");
  EXPECT_EQ(sent(), "look\n");
}

TEST_F(KeyBindingTest, RebindallAsksForEachNonTrivialKeyInListOrder) {
  type("#rebindall");
  std::vector<std::string> asked;
  // C-n, C-p and Tab are passed over: their sequences are single control bytes, which this command
  // counts as trivial.
  std::string names[] = {"Down", "KP0", "KP2", "KP3", "KP4", "KP5", "KP6", "KP7", "KP8", "KP9", "Up"};
  int k = 0;
  for (const std::string& name : names) {
    std::string shown = echoed();
    EXPECT_NE(shown.find("#please press the key `" + name + "' : "), std::string::npos) << name;
    // Each key gets a sequence of its own, since a repeated one would conflict and end the series.
    // The letters run from a for Down to k for Up, the eleventh name.
    key(std::string("\x1b[1") + static_cast<char>('a' + k++) + "~");
  }
  EXPECT_EQ(input().bindings().capture(), KeyCapture::None);
  EXPECT_EQ(input().bindings().find("Up")->sequence, "\x1b[1k~");
  // C-n was not asked for and keeps its control byte.
  EXPECT_EQ(input().bindings().find("C-n")->sequence, "\x0e");
}

TEST_F(KeyBindingTest, RebindALLAsksForTrivialKeysTooAndAConflictEndsTheSeries) {
  // The capital form starts with C-n, which #rebindall leaves out.
  type("#rebindALL");
  EXPECT_EQ(echoed(), "#please press the key `C-n' : ");
  key("\x1b[1a~");
  EXPECT_NE(echoed().find("#please press the key `C-p' : "), std::string::npos);
  key("\x1bOp");  // KP0's key
  EXPECT_NE(echoed().find("#key already bound as: KP0"), std::string::npos);
  EXPECT_EQ(input().bindings().capture(), KeyCapture::None);
  // With the series over, a plain key reaches the input line again instead of being taken as a
  // sequence.
  keys("x");
  EXPECT_EQ(line().text(), "x");
}

TEST_F(KeyBindingTest, KeyRunsABindingAsIfPressed) {
  type("#key KP7");
  EXPECT_EQ(sent(), "look\n");
  EXPECT_EQ(echoed(), "look\r\n");
  // With an empty history there is no previous line to fetch, so this prints nothing and the next
  // check sees only the message about "nosuch".
  type("#key C-p");
  type("#key nosuch");
  EXPECT_EQ(echoed(), "#no such key: `nosuch'\r\n");
  type("#key");
  EXPECT_EQ(echoed(), "");
}

TEST_F(KeyBindingTest, AProperPrefixOfABoundSequenceRunsNothing) {
  keys("abc");
  // While capturing, a prefix counts as a conflict; when a key is run, the whole sequence has to
  // match. The typed line stays untouched.
  key("\x1bO");
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(line().text(), "abc");
}

TEST_F(KeyBindingTest, TheDefaultKeypadWalks) {
  struct Case {
    const char* key;
    const char* sent;
  } cases[] = {
      {"\x1bOp", "flee\n"}, {"\x1bOr", "s\n"}, {"\x1bOs", "d\n"},    {"\x1bOt", "w\n"},    {"\x1bOu", "exits\n"},
      {"\x1bOv", "e\n"},    {"\x1bOw", "look\n"}, {"\x1bOx", "n\n"}, {"\x1bOy", "u\n"},    {"\x1bOq", ""},
  };
  // The last sequence, ^[Oq, has no default binding: it sends nothing and does not end up as text
  // on the line.
  for (const Case& c : cases) {
    key(c.key);
    EXPECT_EQ(sent(), c.sent) << c.sent;
  }
}

TEST_F(KeyBindingTest, KeyEchoFollowsKeyechoCompactAndHilite) {
  struct Case {
    const char* options;
    const char* echo;
  } cases[] = {
      {"#option +keyecho", "n\r\n"},
      {"#option -keyecho -compact", "\r\n"},
      {"#option -keyecho +compact", ""},
  };
  // Options stay set from one case to the next. Without the key echo a line end is still written,
  // and the compact option removes that too.
  for (const Case& c : cases) {
    type(c.options);
    echoed();
    key("\x1bOx");
    EXPECT_EQ(echoed(), c.echo) << c.options;
  }
  type("#option +keyecho");
  // The highlighting encloses the command alone; the line end comes after the closing sequence.
  input().set_input_highlighting("\x1b[1m", "\x1b[0m");
  echoed();
  key("\x1bOx");
  EXPECT_EQ(echoed(), "\x1b[1mn\x1b[0m\r\n");
}

TEST_F(KeyBindingTest, ALineTakenOffByAKeysCommandComesBackWhenEdited) {
  keys("kill orc");
  key("\x1bOx");
  EXPECT_EQ(sent(), "n\n");
  EXPECT_EQ(line().text(), "kill orc");
  // The unfinished line is kept in the buffer but no longer shown, so the command's echo has a row
  // to itself.
  EXPECT_TRUE(line().hidden());
  EXPECT_EQ(terminal.row(terminal.row_index - 1), "n");
  // Editing first brings the hidden line back, then deletes: the 8 characters of "kill orc" become
  // 7, with the cursor at column 7.
  key("\x7f");
  EXPECT_EQ(terminal.row(), "kill or");
  EXPECT_EQ(terminal.column, 7);
}

TEST_F(KeyBindingTest, ABindingThatDeletesItselfRunsToTheEnd) {
  // The first equals sign ends the name, so the action is "#bind KP7=", which deletes the binding
  // while it is running. Whatever runs it must not depend on the text inside the binding after
  // that point.
  type("#bind KP7=#bind KP7=");
  echoed();
  key("\x1bOw");
  EXPECT_EQ(input().bindings().find("KP7"), nullptr);
  EXPECT_NE(echoed().find("#deleting key binding: KP7 ^[Ow=#bind KP7="), std::string::npos);
}

}  // namespace
}  // namespace zelbar::testing
