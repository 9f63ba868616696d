// Key events on the window give the bytes the connection receives.
#include <QTest>

#include "window_fixture.h"

namespace zelbar::testing {
namespace {

// Sends key events straight to the window and compares the bytes that reach the recording
// connection. Settings that change the translation are set in config before the window is first
// used. Most checks go through click, which delivers a press and its release; tests of held keys
// or running programs send events or run the event loop themselves.
class Keys : public WindowFixture {
 protected:
  // sendEvent handles both events before it returns, so the bytes can be taken at once. The
  // release matters as well: without it the key would still count as held at the next press.
  std::string click(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QString text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&window(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&window(), &release);
    return connection.take();
  }
};

TEST_F(Keys, EdgeCasesOfTheTranslation) {
  // Keypad 8 arrives with its digit as text while Num Lock is on, and as a plain Up when it is
  // off, so the two give different sequences. Alt puts one more escape in front of whatever the
  // key gives, as with F1 below.
  EXPECT_EQ(click(Qt::Key_8, Qt::KeypadModifier, "8"), "\x1bOx");
  EXPECT_EQ(click(Qt::Key_Up, Qt::KeypadModifier), "\x1b[A");  // Num Lock off
  EXPECT_EQ(click(Qt::Key_X, Qt::AltModifier, "x"), "\x1bx");
  EXPECT_EQ(click(Qt::Key_F1, Qt::AltModifier), "\x1b\x1b[11~");
  EXPECT_EQ(click(Qt::Key_A, Qt::NoModifier, "a"), "a");
  EXPECT_EQ(click(Qt::Key_Return, Qt::NoModifier, "\r"), "\r");
  EXPECT_EQ(click(Qt::Key_Enter, Qt::KeypadModifier, "\r"), "\x1bOM");
  EXPECT_EQ(click(Qt::Key_Backspace, Qt::NoModifier, "\b"), "\x7f");
  EXPECT_EQ(click(Qt::Key_Backtab, Qt::ShiftModifier), "\x1b[Z");
  EXPECT_EQ(click(Qt::Key_Home), "\x1b[1~");
  // A modifier pressed alone sends nothing.
  EXPECT_EQ(click(Qt::Key_Shift), "");
}

// A program of the "!" forms that runs on: the window goes on, and Ctrl+C
// in the input line ends the program at once.
TEST_F(Keys, CtrlCInTheInputLineEndsARunningProgram) {
  window().show_and_start();  // the loop that watches the programs' output
  QApplication::processEvents();
  Client& client = window().session().client();
  client.input().select_local_discipline();
  client.type_line("#exe !(\"sleep 30\")");
  // Must hold before the key is pressed, or the check after it would pass without anything having
  // been ended.
  ASSERT_TRUE(client.engine().programs().running());
  click(Qt::Key_C, Qt::ControlModifier, "\x03");
  EXPECT_FALSE(client.engine().programs().running());
  // One that ends by itself gives its output through the window's loop.
  client.type_line("#exe !(\"echo hello\")");
  // The end of a program is noticed only while events are processed, so this waits where the
  // Ctrl+C case could check directly.
  EXPECT_TRUE(wait_for([&] { return !client.engine().programs().running(); }));
  EXPECT_EQ(connection.take(), "hello\n");
}

TEST_F(Keys, ShiftKeypadWithNumLockOnCountsAsShifted) {
  config.NetHackKeypad = 1;
  EXPECT_EQ(click(Qt::Key_8, Qt::KeypadModifier, "8"), "k");
  // Shift with Num Lock on turns keypad 8 into Up; it stays shifted.
  EXPECT_EQ(click(Qt::Key_Up, Qt::KeypadModifier | Qt::ShiftModifier), "K");
}

TEST_F(Keys, ComposeWithRightAlt) {
  config.ComposeKey = 1;
  // Right Alt starts the sequence and the apostrophe is held back; only the third key sends
  // something, a single byte for the e with an acute accent.
  EXPECT_EQ(click(Qt::Key_AltGr), "");
  EXPECT_EQ(click(Qt::Key_Apostrophe, Qt::NoModifier, "'"), "");
  EXPECT_EQ(click(Qt::Key_E, Qt::NoModifier, "e"), "\xe9");
}

TEST_F(Keys, CtrlPauseTogglesTheApplicationKeypad) {
  click(Qt::Key_Pause, Qt::ControlModifier);
  EXPECT_TRUE(window().session().terminal().app_keypad());
  click(Qt::Key_Pause, Qt::ControlModifier);
  EXPECT_FALSE(window().session().terminal().app_keypad());
}

TEST_F(Keys, AutorepeatOffSendsAHeldKeyOnce) {
  // Resets the terminal's autorepeat mode. The repeats below differ from the first press only in
  // their last argument, and none of the three may add to the one "a".
  write("\x1b[?8l");
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(&window(), &press);
  for (int i = 0; i < 3; ++i) {
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a", true);
    QApplication::sendEvent(&window(), &repeat);
  }
  EXPECT_EQ(connection.take(), "a");
}

TEST_F(Keys, AltSpaceOpensTheSystemMenu) {
  config.AltSpace = 1;
  window().show();
  // Nothing may be sent: an Alt+Space passed on as a key would give an escape and a space.
  EXPECT_EQ(click(Qt::Key_Space, Qt::AltModifier, " "), "");
  EXPECT_TRUE(wait_for([this] { return window().system_menu().isVisible(); }));
  QStringList texts;
  for (QAction* action : window().system_menu().actions()) {
    if (!action->isSeparator()) texts << action->text();
  }
  EXPECT_EQ(texts, (QStringList{"Ne&w Session...", "&Duplicate Session", "Sa&ved Sessions", "Chan&ge Settings...",
                                "C&opy All to Clipboard", "C&lear Scrollback", "&Help on Commands...",
                                "&About Tarno"}));
  window().system_menu().hide();
}

TEST_F(Keys, SavedSessionsMenuListsTheStoredSessions) {
  settings->save_session_settings("work", true, config);
  settings->save_session_settings("alpha", true, config);
  QStringList names;
  QMenu* saved = nullptr;
  for (QAction* action : window().system_menu().actions()) {
    if (action->menu()) saved = action->menu();
  }
  ASSERT_NE(saved, nullptr);
  for (QAction* action : saved->actions()) names << action->text();
  // "MUME" is listed although this test did not save it. Capital M (77) sorts before small a (97),
  // so it comes first.
  EXPECT_EQ(names, (QStringList{"MUME", "alpha", "work"}));  // by their bytes
}

}  // namespace
}  // namespace zelbar::testing
