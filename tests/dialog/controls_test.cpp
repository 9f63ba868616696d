// Every control of every panel: its label, its kind and the setting it
// writes the moment it changes; and what the settings show in it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include "dialog/settings_panel.h"
#include "dialog_fixture.h"
#include "settings/scrollback_limit.h"
#include "settings/settings_fixtures.h"

namespace zelbar::testing {
namespace {

// One row per check box. The pointer to an int member of SessionConfig lets a single loop plant
// and read back any setting as config_.*c.setting.
struct CheckCase {
  const char* panel;
  const char* label;
  int SessionConfig::*setting;
};

// The labels keep their & marks, because find_button matches a label exactly. Moving a mnemonic in
// the dialog means changing its row here as well.
const CheckCase kCheckBoxes[] = {
    {"Session", "Close Window on E&xit", &SessionConfig::CloseOnExit},
    {"Terminal", "Auto &wrap mode initially on", &SessionConfig::AutoWrapMode},
    {"Terminal", "&DEC Origin Mode initially on", &SessionConfig::DECOriginMode},
    {"Terminal", "Implicit CR in every &LF", &SessionConfig::LFImpliesCR},
    {"Terminal", "&Beep enabled", &SessionConfig::Beep},
    {"Terminal", "Use background colour to &erase screen", &SessionConfig::BCE},
    {"Terminal", "Enable bli&nking text", &SessionConfig::BlinkText},
    {"Terminal", "&Use local terminal line discipline", &SessionConfig::LdiscTerm},
    {"Keyboard", "Application c&ursor keys totally disabled", &SessionConfig::NoApplicationCursors},
    {"Keyboard", "Application ke&ypad keys totally disabled", &SessionConfig::NoApplicationKeys},
    {"Keyboard", "Application and AltGr ac&t as Compose key", &SessionConfig::ComposeKey},
    {"Window", "Loc&k window size against resizing", &SessionConfig::LockSize},
    {"Window", "&Display scrollbar", &SessionConfig::ScrollBar},
    {"Window", "Reset scrollback on &keypress", &SessionConfig::ScrollOnKey},
    {"Window", "Reset scrollback on dis&play activity", &SessionConfig::ScrollOnDisp},
    {"Window", "&Warn before closing window", &SessionConfig::WarnOnClose},
    {"Window", "Window closes on ALT-F&4", &SessionConfig::AltF4},
    {"Window", "S&ystem menu appears on ALT-Space", &SessionConfig::AltSpace},
    {"Window", "System menu appears on A&LT alone", &SessionConfig::AltOnly},
    {"Window", "Ensure window is always on &top", &SessionConfig::AlwaysOnTop},
    {"Appearance", "Cursor &blinks", &SessionConfig::BlinkCur},
    {"Appearance", "Avoid ever using &icon title", &SessionConfig::WinNameAlways},
    {"Translation", "CAP&S LOCK acts as cyrillic switch", &SessionConfig::CapsLockCyr},
    {"Colours", "&Bolded text is a different colour", &SessionConfig::BoldAsColour},
    {"Colours", "Attempt to use &logical palettes", &SessionConfig::TryPalette},
    {"Connection", "Use T&LS encryption", &SessionConfig::UseTLS},
    {"Zelbar", "Auto&Save Wendle config on exit", &SessionConfig::WendleExit},
};

// A stored value other than 0 and 1 still shows as checked, and a click
// writes 0 or 1.
TEST_F(DialogTest, CheckBoxesWriteTheirSettings) {
  // Planted before open, so that each box first shows a 5 and not a default.
  for (const CheckCase& c : kCheckBoxes) config_.*c.setting = 5;
  open(DialogForm::kStartup);
  for (const CheckCase& c : kCheckBoxes) {
    QAbstractButton* box = find_button(show_panel(c.panel), c.label);
    // ASSERT ends the whole test, not just this row, because the next line would dereference a
    // null box.
    ASSERT_NE(box, nullptr) << c.label;
    EXPECT_TRUE(box->isChecked()) << c.label;
    // The setting goes from 5 to 0 with this click and from 0 to 1 with the next. The 5 does not
    // come back, since a box stores its state and not the number it found.
    click(c.panel, c.label);
    EXPECT_EQ(config_.*c.setting, 0) << c.label;
    click(c.panel, c.label);
    EXPECT_EQ(config_.*c.setting, 1) << c.label;
  }
}

// Rows with the same setting belong to one group of buttons, and value is what that button alone
// writes.
struct RadioCase {
  const char* panel;
  const char* label;
  int SessionConfig::*setting;
  int value;
};

// Some labels of the Keyboard panel differ only in where the & stands: "&Normal" and
// "A&pplication" here set the cursor keys, while "Nor&mal" and "Appl&ication" set the keypad and
// are tested with the flags below.
const RadioCase kRadioButtons[] = {
    {"Session", "&Raw", &SessionConfig::Protocol, 0},
    {"Session", "&Telnet", &SessionConfig::Protocol, 1},
    {"Keyboard", "Control-&H", &SessionConfig::BackspaceIsDelete, 0},
    {"Keyboard", "Control-&? (127)", &SessionConfig::BackspaceIsDelete, 1},
    {"Keyboard", "&Standard", &SessionConfig::RXVTHomeEnd, 0},
    {"Keyboard", "&rxvt", &SessionConfig::RXVTHomeEnd, 1},
    {"Keyboard", "ESC[n&~", &SessionConfig::LinuxFunctionKeys, 0},
    {"Keyboard", "&Linux", &SessionConfig::LinuxFunctionKeys, 1},
    {"Keyboard", "&Xterm R6", &SessionConfig::LinuxFunctionKeys, 2},
    {"Keyboard", "&VT400", &SessionConfig::LinuxFunctionKeys, 3},
    {"Keyboard", "&Normal", &SessionConfig::ApplicationCursorKeys, 0},
    {"Keyboard", "A&pplication", &SessionConfig::ApplicationCursorKeys, 1},
    {"Translation", "Font has &XWindows encoding", &SessionConfig::FontVTMode, 0},
    {"Translation", "Use font in &both ANSI and OEM modes", &SessionConfig::FontVTMode, 1},
    {"Translation", "Use font in O&EM mode only", &SessionConfig::FontVTMode, 2},
    {"Translation", "&Poor man's line drawing (+, - and |)", &SessionConfig::FontVTMode, 3},
    {"Selection", "&Windows (Right pastes, Middle extends)", &SessionConfig::MouseIsXterm, 0},
    {"Selection", "&xterm (Right extends, Middle pastes)", &SessionConfig::MouseIsXterm, 1},
    {"Telnet", "&BSD (commonplace)", &SessionConfig::RFCEnviron, 0},
    {"Telnet", "R&FC 1408 (unusual)", &SessionConfig::RFCEnviron, 1},
};

TEST_F(DialogTest, RadioButtonsWriteTheirValues) {
  open(DialogForm::kStartup);
  for (const RadioCase& c : kRadioButtons) {
    // No row has the value 77, so a match afterwards can only come from this click. It also means
    // that a button which is already checked when clicked still has to write its value.
    config_.*c.setting = 77;
    click(c.panel, c.label);
    EXPECT_EQ(config_.*c.setting, c.value) << c.label;
    EXPECT_TRUE(find_button(*dialog_->panel(c.panel), c.label)->isChecked()) << c.label;
  }
}

// A button that stands for a combination of flags: after a click those in on must be 1 and those
// in off must be 0. An empty on is the choice that turns the whole group off.
struct FlagsCase {
  const char* panel;
  const char* label;
  std::vector<int SessionConfig::*> on;
  std::vector<int SessionConfig::*> off;
};

TEST_F(DialogTest, RadioButtonsOfSeveralFlags) {
  const FlagsCase cases[] = {
      {"Keyboard", "Nor&mal", {}, {&SessionConfig::ApplicationKeypad, &SessionConfig::NetHackKeypad}},
      {"Keyboard", "Appl&ication", {&SessionConfig::ApplicationKeypad}, {&SessionConfig::NetHackKeypad}},
      {"Keyboard", "N&etHack", {&SessionConfig::NetHackKeypad}, {&SessionConfig::ApplicationKeypad}},
      {"Translation", "&None", {}, {&SessionConfig::KoiWinXlat, &SessionConfig::Xlat88592, &SessionConfig::Xlat88592CP852}},
      {"Translation", "&KOI8 / Win-1251", {&SessionConfig::KoiWinXlat},
       {&SessionConfig::Xlat88592, &SessionConfig::Xlat88592CP852}},
      {"Translation", "&ISO-8859-2 / Win-1250", {&SessionConfig::Xlat88592},
       {&SessionConfig::KoiWinXlat, &SessionConfig::Xlat88592CP852}},
      {"Translation", "&ISO-8859-2 / CP852", {&SessionConfig::Xlat88592CP852},
       {&SessionConfig::KoiWinXlat, &SessionConfig::Xlat88592}},
  };
  open(DialogForm::kStartup);
  for (const FlagsCase& c : cases) {
    // Every flag starts as the opposite of what the click must leave. For "N&etHack",
    // NetHackKeypad starts at 0 and ApplicationKeypad at 1; a button that set only its own flag
    // would leave the second at 1 and fail.
    for (auto flag : c.on) config_.*flag = 0;
    for (auto flag : c.off) config_.*flag = 1;
    click(c.panel, c.label);
    for (auto flag : c.on) EXPECT_EQ(config_.*flag, 1) << c.label;
    for (auto flag : c.off) EXPECT_EQ(config_.*flag, 0) << c.label;
  }
}

// The other direction from the cases above: set stores values and the buttons must show them. It
// is a plain function pointer, so the lambdas in the table cannot capture anything.
struct ShownCase {
  const char* what;
  void (*set)(SessionConfig&);
  const char* panel;
  const char* checked;  // nullptr: no button of the group
  std::vector<const char*> group;
};

TEST_F(DialogTest, RadioGroupsShowTheStoredValues) {
  const std::vector<const char*> protocol = {"&Raw", "&Telnet"};
  const std::vector<const char*> keys = {"ESC[n&~", "&Linux", "&Xterm R6", "&VT400"};
  const std::vector<const char*> keypad = {"Nor&mal", "Appl&ication", "N&etHack"};
  const std::vector<const char*> xlat = {"&None", "&KOI8 / Win-1251", "&ISO-8859-2 / Win-1250",
                                         "&ISO-8859-2 / CP852"};
  const std::vector<const char*> drawing = {"Font has &XWindows encoding",
                                            "Use font in &both ANSI and OEM modes",
                                            "Use font in O&EM mode only",
                                            "&Poor man's line drawing (+, - and |)"};
  // Most rows store what no single button stands for, and each group settles that in its own way.
  // Protocol 5 checks nothing, function keys 9 fall back to the first button, and line drawing 7
  // falls to the last. Where several flags are set at once, NetHack wins over application, and
  // Xlat88592 wins over both KoiWinXlat and Xlat88592CP852.
  const ShownCase cases[] = {
      {"raw", [](SessionConfig& c) { c.Protocol = 0; }, "Session", "&Raw", protocol},
      {"protocol 5", [](SessionConfig& c) { c.Protocol = 5; }, "Session", nullptr, protocol},
      {"function keys 9", [](SessionConfig& c) { c.LinuxFunctionKeys = 9; }, "Keyboard", "ESC[n&~", keys},
      {"NetHack and application",
       [](SessionConfig& c) { c.NetHackKeypad = c.ApplicationKeypad = 1; }, "Keyboard", "N&etHack", keypad},
      {"all translations",
       [](SessionConfig& c) { c.KoiWinXlat = c.Xlat88592 = c.Xlat88592CP852 = 1; }, "Translation",
       "&ISO-8859-2 / Win-1250", xlat},
      {"line drawing 7", [](SessionConfig& c) { c.FontVTMode = 7; }, "Translation",
       "&Poor man's line drawing (+, - and |)", drawing},
  };
  for (const ShownCase& c : cases) {
    // Each case starts from the defaults again, or the odd values of the case before would still
    // be stored. The settings are complete before open, so the dialog shows them from the start.
    config_ = test_defaults();
    c.set(config_);
    open(DialogForm::kStartup);
    // Looked up again after each open, so that the buttons checked belong to the dialog of this
    // case.
    QWidget& panel = show_panel(c.panel);
    for (const char* label : c.group) {
      QAbstractButton* button = find_button(panel, label);
      ASSERT_NE(button, nullptr) << label;
      // The null test has to come first, since a std::string must not be made from a null pointer.
      // With checked null the expected state is false for every button of the group. Making a
      // string also compares the characters, not the addresses of two literals.
      EXPECT_EQ(button->isChecked(), c.checked != nullptr && std::string(c.checked) == label)
          << c.what << ": " << label;
    }
  }
}

// The size is one more than the longest text the setting keeps, as the test of overlong text
// shows.
struct TextCase {
  const char* panel;
  const char* label;
  std::string SessionConfig::*setting;
  int size;
};

const TextCase kTextFields[] = {
    {"Session", "Host &Name", &SessionConfig::HostName, kHostNameSize},
    {"Appearance", "Initial window &title:", &SessionConfig::WinTitle, kWinTitleSize},
    {"Connection", "Terminal-&type string", &SessionConfig::TerminalType, kTerminalTypeSize},
    {"Connection", "Auto-login &username", &SessionConfig::UserName, kUserNameSize},
    {"Telnet", "Terminal-&speed string", &SessionConfig::TerminalSpeed, kTerminalSpeedSize},
    {"Zelbar", "Pager", &SessionConfig::WendlePager, kWendlePathSize},
    {"Zelbar", "Editor", &SessionConfig::WendleEditor, kWendlePathSize},
    {"Zelbar", "Zelbar Temporary Directory", &SessionConfig::WendleTmp, kWendlePathSize},
    {"Zelbar", "Zelbar Config Directory", &SessionConfig::WendleDir, kWendlePathSize},
    {"Zelbar", "Settings File", &SessionConfig::WendleConfig, kWendlePathSize},
};

TEST_F(DialogTest, TextFieldsWriteTheirSettingsAsTyped) {
  // All fields get the same text before open, so the first check in the loop below proves that
  // each field shows its own stored setting.
  for (const TextCase& c : kTextFields) config_.*c.setting = "stored";
  open(DialogForm::kStartup);
  for (const TextCase& c : kTextFields) {
    QLineEdit* field = find_field(show_panel(c.panel), c.label);
    ASSERT_NE(field, nullptr) << c.label;
    EXPECT_EQ(field->text(), "stored") << c.label;
    type(c.panel, c.label, "ab");
    // The character goes in at the cursor, behind "ab". It takes two bytes in UTF-8 but must
    // arrive in the setting as the single byte E9.
    field->insert(QString::fromUtf8("\u00E9"));  // typed through an input method
    EXPECT_EQ(config_.*c.setting, "ab\xE9") << c.label;  // through Windows-1252
  }
}

TEST_F(DialogTest, TextLongerThanItsSettingIsCut) {
  open(DialogForm::kStartup);
  for (const TextCase& c : kTextFields) {
    QLineEdit* field = find_field(show_panel(c.panel), c.label);
    ASSERT_NE(field, nullptr) << c.label;
    // For a size of n, n + 10 characters go in and n - 1 must be kept. setText emits textChanged
    // but not textEdited, so a dialog that listened only to the latter would leave the setting as
    // it was.
    field->setText(QString(c.size + 10, QLatin1Char('x')));
    EXPECT_EQ(config_.*c.setting, std::string(c.size - 1, 'x')) << c.label;
  }
}

// The settings are plain ints. The text in a field can be something that is no number, and then
// the two differ.
struct NumberCase {
  const char* panel;
  const char* label;
  int SessionConfig::*setting;
};

const NumberCase kNumberFields[] = {
    {"Session", "&Port", &SessionConfig::PortNumber},
    {"Window", "&Rows", &SessionConfig::TermHeight},
    {"Window", "Colu&mns", &SessionConfig::TermWidth},
    {"Window", "Lines of &scrollback", &SessionConfig::ScrollbackLines},
    {"Connection", "Minutes between &keepalives (0 to turn off)", &SessionConfig::PingInterval},
    {"Connection", "Seconds to wait for the connection (ti&meout)", &SessionConfig::ConnectTimeout},
    {"Zelbar", "Milliseconds an unfinished line waits for its end (0: none)", &SessionConfig::LineHoldMs},
    {"Zelbar", "Seconds a \"!\" program may run (0: no limit)", &SessionConfig::ProgramTimeout},
};

// Every keystroke writes what reads as a number; letters leave the last one.
TEST_F(DialogTest, NumberFieldsKeepTheirLastNumber) {
  open(DialogForm::kStartup);
  for (const NumberCase& c : kNumberFields) {
    type(c.panel, c.label, "123");
    EXPECT_EQ(config_.*c.setting, 123) << c.label;
    // "45x" as a whole is no number, so the 45 must have been written while the field read "45",
    // before the x arrived.
    type(c.panel, c.label, "45x");
    EXPECT_EQ(config_.*c.setting, 45) << c.label;
    // No part of "abc" reads as a number, so the 45 outlives the text it came from and does not
    // turn into 0.
    type(c.panel, c.label, "abc");
    EXPECT_EQ(config_.*c.setting, 45) << c.label;
  }
}

// A scrollback beyond what the window's terminal can hold is never stored:
// leaving the field says why and shows the stored value again. The bound
// follows the Columns field as it is then.
TEST_F(DialogTest, ScrollbackBeyondWhatTheTerminalHoldsIsRefusedWithABox) {
  // The columns and lines are text because they are typed into the fields; stored and refused are
  // what must come of them.
  struct Case {
    const char* columns;
    const char* lines;
    int stored;  // ScrollbackLines afterwards
    bool refused;
  };
  // Calculated and not written out, so that the second row sits exactly on the bound, which is
  // still accepted.
  const int most_at_80 = most_scrollback_lines(24, 80);
  // Case holds only a pointer, so this string must have a name and outlive the table that points
  // into it.
  const std::string most_at_80_text = std::to_string(most_at_80);
  // The same 1000000 lines pass at 80 columns and fail at 200, because wider lines lower the
  // bound. 2147483647 is the largest 32-bit int, so it still reads as a number and must be refused
  // for its size.
  const Case cases[] = {
      {"80", "1000000", 1000000, false},
      {"80", most_at_80_text.c_str(), most_at_80, false},
      {"80", "2000000", 10000, true},
      {"80", "2147483647", 10000, true},
      {"200", "1000000", 10000, true},  // about 667,000 lines at 200 columns
  };
  for (const Case& c : cases) {
    // Brings ScrollbackLines back to its default of 10000. Otherwise the first row would leave
    // 1000000 stored, and the refused rows would return to that.
    config_ = SessionConfig{};
    config_.TermHeight = 24;
    // The recorded boxes outlast a dialog, and the count below is meant for this row alone.
    services_.boxes.clear();
    open(DialogForm::kStartup);
    // Columns come first, because the bound applied to the lines depends on them.
    type("Window", "Colu&mns", c.columns);
    type("Window", "Lines of &scrollback", c.lines);
    QLineEdit* field = find_field(show_panel("Window"), "Lines of &scrollback");
    ASSERT_NE(field, nullptr);
    QTest::keyClick(field, Qt::Key_Return);  // Enter leaves the field
    SCOPED_TRACE(std::string(c.columns) + " columns, " + c.lines + " lines");
    // A refused number gives way to the 10000 from before the typing, not to a shorter number such
    // as 200000 that typing 2000000 passes through.
    EXPECT_EQ(config_.ScrollbackLines, c.stored);
    // ASSERT, because boxes[0] is read below and must exist.
    ASSERT_EQ(services_.boxes.size(), c.refused ? 1u : 0u);
    if (!c.refused) continue;
    EXPECT_EQ(field->text(), "10000");
    // The box must name both the number refused and the bound. Searching for them leaves the rest
    // of the wording free to change.
    EXPECT_NE(services_.boxes[0].text.find(c.lines), std::string::npos) << services_.boxes[0].text;
    // The bound for this row's own columns: at "200" the box must not quote the one for 80.
    EXPECT_NE(services_.boxes[0].text.find(std::to_string(most_scrollback_lines(24, std::stoi(c.columns)))),
              std::string::npos)
        << services_.boxes[0].text;
  }
}

TEST_F(DialogTest, LettersInTheRowsFieldLeaveTermHeight) {
  config_.TermHeight = 30;
  open(DialogForm::kStartup);
  QLineEdit* rows = find_field(show_panel("Window"), "&Rows");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->text(), "30");
  // Moves the cursor to the end without selecting, so that the letters follow the 30 and do not
  // replace it.
  rows->end(false);
  QTest::keyClicks(rows, "ab");
  EXPECT_EQ(rows->text(), "30ab");
  // The field goes on showing "30ab" while the setting stays at 30: bad input is neither removed
  // nor stored.
  EXPECT_EQ(config_.TermHeight, 30);
}

}  // namespace
}  // namespace zelbar::testing
