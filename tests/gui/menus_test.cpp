// The menu bar: its items, what they do, and settings that are never lost:
// Save Settings As... and the save back to the session the window opened.
#include <QClipboard>
#include <QDialog>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QTest>

#include "engine/command_table.h"
#include "window_fixture.h"

namespace zelbar::testing {
namespace {

// Drives the window through its menu items, found by their visible text, and checks the effect on
// the terminal, the clipboard and the stored sessions. The tests of saving share one path: they
// change a setting in the window, through an item or directly in the running session's config,
// then call destroy_window and read the session back from settings. That works only for a window
// with a session name, which comes from a loaded session or from Save Settings As.
class Menus : public WindowFixture {
 protected:
  // The name is given without the "&" of its shortcut. The item's action has run when this
  // returns, unless it opens a dialog that waits for an answer.
  void trigger(const char* item) {
    QAction* action = window().menus().find(QString::fromLatin1(item));
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
  }
  // Loads into a copy, so the fixture's config stays as it was. A missing session fails the test
  // with its name instead of quietly comparing the values of the copy.
  SessionConfig stored(const std::string& name) {
    SessionConfig loaded = config;
    EXPECT_TRUE(settings->load_session_settings(name, loaded)) << name;
    return loaded;
  }
};

TEST_F(Menus, TheBarHoldsEveryItem) {
  // The empty strings are separators, which have no text; they are listed so that the grouping is
  // checked too.
  const std::vector<std::pair<QString, QStringList>> expected = {
      {"Session",
       {"New Session...", "Duplicate Session", "Saved Sessions", "", "Reconnect", "Change Settings...",
        "Save Settings As...", "", "Close"}},
      {"Edit", {"Copy", "Copy All", "Paste", "", "Find..."}},
      {"View", {"Clear Scrollback", "", "Menu Bar", "Vitals Bar", "Full Screen"}},
      {"Help", {"Commands", "About Zelbar"}},
  };
  QList<QAction*> menus = window().menus().bar().actions();
  // Stops here on a mismatch because the loop below indexes menus by the expected count.
  ASSERT_EQ(menus.size(), static_cast<qsizetype>(expected.size()));
  for (std::size_t m = 0; m < expected.size(); ++m) {
    EXPECT_EQ(menus[m]->text().remove('&'), expected[m].first);
    QStringList items;
    for (QAction* item : menus[m]->menu()->actions()) items << item->text().remove('&');
    EXPECT_EQ(items, expected[m].second) << expected[m].first.toStdString();
  }
}

TEST_F(Menus, EditAndViewItemsActOnTheTerminal) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\r\n";
  write(text);
  Terminal& terminal = window().session().terminal();
  // Sixty lines overflow the screen. Were there no scrollback, the check after "Clear Scrollback"
  // would hold without the item doing anything.
  ASSERT_LT(terminal.oldest_line(), terminal.screen_top());
  // A word selected with a double click, then Copy.
  terminal.terminal_pointer_event(PointerButton::SELECT, PointerAction::DOUBLE_CLICK, 1, 3);
  terminal.terminal_pointer_event(PointerButton::SELECT, PointerAction::RELEASE, 1, 3);
  // Overwrites whatever the selection itself may have put on the clipboard, so "line" can only
  // come from the Copy item.
  window().write_clipboard("something else");
  trigger("Copy");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "line");
  trigger("Clear Scrollback");
  // The oldest line being the top of the screen means that no row is left above it.
  EXPECT_EQ(terminal.oldest_line(), terminal.screen_top());
  // Paste types the clipboard, as the paste button does.
  window().write_clipboard("north");
  // Discards anything sent so far, leaving the pasted text alone to be compared.
  connection.take();
  trigger("Paste");
  window().session().flush_and_refresh();
  EXPECT_EQ(connection.take(), "north");
}

TEST_F(Menus, HelpCommandsListsEveryCommandWithItsSyntax) {
  trigger("Commands");
  // The dialog is found by its object name while it is still open, so the item must return without
  // waiting for it to be closed.
  auto* box = window().findChild<QDialog*>("commands");
  ASSERT_NE(box, nullptr);
  QString text = box->findChild<QPlainTextEdit*>()->toPlainText();
  EXPECT_TRUE(text.contains("#alias [name[=[text]]]"));
  // Every row but the "#(expr)" form's, which the parser runs itself.
  for (const CommandEntry& entry : command_table()) {
    if (entry.name.empty()) continue;
    QString start = QStringLiteral("#%1 ").arg(QString::fromLatin1(entry.name.data(), entry.name.size()));
    // The command has to start a line, either the first or one after a line break. The space at
    // the end of start keeps a name from matching a longer one that begins with it.
    EXPECT_TRUE(text.startsWith(start) || text.contains("\n" + start)) << start.toStdString();
  }
}

TEST_F(Menus, HidingTheMenuBarKeepsTheTerminalSizeAndIsSaved) {
  // Saving and loading makes the window open as "Mine", the name under which destroy_window then
  // stores the hidden bar.
  settings->save_session_settings("Mine", true, config);
  ASSERT_TRUE(settings->load_session_settings("Mine", config));
  window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
  ASSERT_GT(window().text_top(), 0);
  trigger("Menu Bar");
  EXPECT_EQ(window().text_top(), 0);
  // The window shrinks by the bar's height instead of giving the space to more rows. The new size
  // arrives through events, hence the wait.
  EXPECT_TRUE(wait_for([&] { return window().height() == 24 * window().painter().cell_height(); }));
  EXPECT_EQ(window().session().terminal().rows(), 24);
  window().destroy_window();
  EXPECT_EQ(stored("Mine").MenuBar, 0);
}

TEST_F(Menus, SaveSettingsAsStoresThemAndTheWindowSavesBackThere) {
  config.HostName = "mud.example";
  ASSERT_TRUE(window().session_name().empty());  // opened without a stored session
  window().session().config().ScrollOnKey = 1;     // as Change Settings would
  // The item asks for the name.
  QTimer::singleShot(0, [] {
    // This is queued before the item is triggered, because the trigger waits inside the name
    // dialog. The dialog's own event loop runs it, finds the dialog among the top level widgets
    // and accepts it; without it the test would never go on.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<QInputDialog*>(widget)) {
        dialog->setTextValue("Evening");
        dialog->accept();
      }
    }
  });
  trigger("Save Settings As...");
  // The window has taken the new name, which is what makes the later save at its end go to
  // "Evening".
  EXPECT_EQ(window().session_name(), "Evening");
  EXPECT_EQ(stored("Evening").ScrollOnKey, 1);
  EXPECT_EQ(stored("Evening").HostName, "mud.example");
  window().session().config().BlinkCur = 1;  // a later change goes back at exit
  window().destroy_window();
  EXPECT_EQ(stored("Evening").BlinkCur, 1);
}

TEST_F(Menus, AWindowFromAStoredSessionSavesItsChangesBack) {
  config.HostName = "mume.org";
  settings->save_session_settings("MUME", true, config);
  ASSERT_TRUE(settings->load_session_settings("MUME", config));
  EXPECT_EQ(window().session_name(), "MUME");
  // Changed in the running session only, so the stored colour can match just when destroy_window
  // wrote it back.
  window().session().config().Colour[14] = Rgb{1, 2, 3};
  window().destroy_window();
  EXPECT_EQ(stored("MUME").Colour[14], (Rgb{1, 2, 3}));
}

}  // namespace
}  // namespace zelbar::testing
