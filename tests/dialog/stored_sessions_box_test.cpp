// The stored-session rows of the start-up form against a temporary store.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "dialog/session_panel.h"
#include "dialog/stored_sessions.h"
#include "dialog/stored_sessions_box.h"
#include "dialog_fixture.h"
#include "settings/settings_fixtures.h"

namespace zelbar::testing {
namespace {

// Works the stored-session rows of the dialog with clicks, keys and mouse events, on top of a real
// SessionStore in a temporary file. A test first puts its sessions in with store(), then calls
// open_sessions(), which builds the StoredSessions, hands it to the dialog and fetches box_;
// list(), name_field() and selected() need that call. Results are read from config_, the list, the
// name field and the beep count, or back from the store with stored(). "Default Settings" and
// "MUME" are listed even when the test has stored nothing.
class StoredSessionsBoxTest : public DialogTest {
 protected:
  StoredSessionsBoxTest()
      : store_(dir_.file("sessions.sqlite3"), [](const std::string&) {}),
        settings_(store_, test_defaults()) {}

  void store(const std::string& name, const std::string& host, int port) {
    SessionConfig config = test_defaults();
    config.HostName = host;
    config.PortNumber = port;
    ASSERT_TRUE(settings_.save_session_settings(name, true, config));
  }

  // Returns a value, so it has to use EXPECT_TRUE: the fatal ASSERT macros work only in functions
  // returning void. A failed load is reported with the name and the test goes on.
  SessionConfig stored(const std::string& name) {
    SessionConfig config = test_defaults();
    EXPECT_TRUE(settings_.load_session_settings(name, config)) << name;
    return config;
  }

  void open_sessions() {
    sessions_.emplace(store_, settings_);
    open(DialogForm::kStartup, &*sessions_);
    show_panel("Session");
    // The cast is unchecked and relies on the panel named "Session" being a SessionPanel.
    box_ = static_cast<SessionPanel*>(dialog_->panel("Session"))->stored_sessions();
    ASSERT_NE(box_, nullptr);
  }

  QListWidget& list() { return *box_->list(); }
  QLineEdit& name_field() { return *box_->name_field(); }
  // Asks for the selected items and not for currentRow(), because in Qt a row can stay current
  // after its selection is cleared. No selection gives -1.
  int selected() {
    QList<QListWidgetItem*> items = list().selectedItems();
    return items.isEmpty() ? -1 : list().row(items.front());
  }
  // visualItemRect() answers in viewport coordinates, so the mouse events must go to the viewport
  // and not to the list itself.
  QPoint centre_of(int row) { return list().visualItemRect(list().item(row)).center(); }

  // Members are built in this order and destroyed in reverse: store_ needs the path from dir_,
  // settings_ needs store_, and sessions_ refers to both.
  TempDir dir_;
  SessionStore store_;
  SessionSettings settings_;
  std::optional<StoredSessions> sessions_;
  StoredSessionsBox* box_ = nullptr;
};

TEST_F(StoredSessionsBoxTest, ListShowsTheSessionsInOrder) {
  store("beta", "b.example", 1);
  store("Alpha", "a.example", 2);
  open_sessions();
  // "Default Settings" stays in front; the rest sort by character code, so capitals come before
  // small letters and "beta" follows "MUME".
  EXPECT_EQ(list_lines(list()), (std::vector<std::string>{"Default Settings", "Alpha", "MUME", "beta"}));
  EXPECT_EQ(selected(), -1);
  EXPECT_EQ(name_field().text(), "");
}

TEST_F(StoredSessionsBoxTest, LoadFillsEveryControlAndTheName) {
  open_sessions();
  click("Session", "&Load");
  EXPECT_EQ(services_.beeps, 1);  // nothing selected

  select_line(list(), 1);
  click("Session", "&Load");
  EXPECT_EQ(config_.HostName, "mume.org");
  EXPECT_EQ(find_field(show_panel("Session"), "Host &Name")->text(), "mume.org");
  EXPECT_EQ(find_field(show_panel("Session"), "&Port")->text(), "4242");
  EXPECT_EQ(name_field().text(), "MUME");
  EXPECT_EQ(selected(), -1);

  select_line(list(), 0);
  click("Session", "&Load");
  EXPECT_EQ(name_field().text(), "");  // "Default Settings" is not named
  EXPECT_EQ(selected(), -1);
  // The host from the load before is overwritten, not kept, although the default session has none.
  EXPECT_EQ(config_.HostName, "");
  EXPECT_EQ(services_.beeps, 1);
}

TEST_F(StoredSessionsBoxTest, TypingANameDropsTheSelection) {
  open_sessions();
  select_line(list(), 1);
  // Sends real key events, since QLineEdit tells typing apart from a text set by the program.
  QTest::keyClicks(&name_field(), "x");
  EXPECT_EQ(selected(), -1);
}

TEST_F(StoredSessionsBoxTest, DeletingDefaultSettingsIsRefused) {
  store("Default Settings", "kept.example", 4000);
  open_sessions();
  select_line(list(), 0);
  click("Session", "&Delete");
  EXPECT_EQ(services_.beeps, 1);
  EXPECT_EQ(stored("Default Settings").HostName, "kept.example");
  EXPECT_EQ(list_lines(list()).front(), "Default Settings");
  click("Session", "&Delete");  // and with nothing selected
  EXPECT_EQ(services_.beeps, 2);
}

TEST_F(StoredSessionsBoxTest, DeleteRemovesTheSession) {
  store("Other", "o.example", 1);
  open_sessions();
  // The rows are "Default Settings", "MUME" and "Other", so row 2 is the stored one.
  select_line(list(), 2);
  click("Session", "&Delete");
  EXPECT_EQ(list_lines(list()), (std::vector<std::string>{"Default Settings", "MUME"}));
  EXPECT_EQ(selected(), -1);
  SessionConfig config;
  EXPECT_FALSE(settings_.load_session_settings("Other", config));
}

TEST_F(StoredSessionsBoxTest, SavingDefaultSettingsKeepsItsHostPortAndProtocol) {
  store("Default Settings", "kept.example", 4000);
  open_sessions();
  type("Session", "Host &Name", "typed.example");
  type("Session", "&Port", "5000");
  click("Session", "&Raw");
  type("Window", "Colu&mns", "100");
  // Typing the columns switched to the Window panel; the list and its buttons are on the Session
  // panel.
  show_panel("Session");
  select_line(list(), 0);
  click("Session", "&Save");
  EXPECT_EQ(services_.beeps, 0);
  SessionConfig after = stored("Default Settings");
  // Host, port and protocol come from the stored entry, although the dialog holds typed.example,
  // 5000 and Raw. The width of 100 is saved, which shows that the save did take place.
  EXPECT_EQ(after.HostName, "kept.example");
  EXPECT_EQ(after.PortNumber, 4000);
  EXPECT_EQ(after.Protocol, kProtocolTelnet);
  EXPECT_EQ(after.TermWidth, 100);
  EXPECT_EQ(selected(), -1);
}

TEST_F(StoredSessionsBoxTest, SaveUnderATypedNameAddsIt) {
  open_sessions();
  click("Session", "&Save");
  EXPECT_EQ(services_.beeps, 1);  // no name, nothing selected
  type("Session", "Host &Name", "new.example");
  QTest::keyClicks(&name_field(), "Mine");
  click("Session", "&Save");
  // The list is refreshed by the save. "MUME" precedes "Mine" because a capital U sorts before a
  // small i.
  EXPECT_EQ(list_lines(list()), (std::vector<std::string>{"Default Settings", "MUME", "Mine"}));
  EXPECT_EQ(stored("Mine").HostName, "new.example");
  EXPECT_EQ(selected(), -1);
  EXPECT_EQ(name_field().text(), "Mine");
}

TEST_F(StoredSessionsBoxTest, DoubleClickOpensASessionWithAHostOnRelease) {
  open_sessions();
  QWidget* viewport = list().viewport();
  QTest::mousePress(viewport, Qt::LeftButton, {}, centre_of(1));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre_of(1));
  // A double click reaches a widget as press, release, double click, release. The session is
  // loaded at the third event, but the dialog is accepted only at the fourth.
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, centre_of(1));
  EXPECT_EQ(config_.HostName, "mume.org");
  EXPECT_EQ(name_field().text(), "MUME");
  EXPECT_FALSE(finished());
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre_of(1));
  EXPECT_TRUE(finished());
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
}

TEST_F(StoredSessionsBoxTest, DoubleClickOnASessionWithoutHostOnlyLoads) {
  open_sessions();
  // Written straight into config_, so that the 80 found below can only come from loading row 0.
  config_.TermWidth = 132;
  QWidget* viewport = list().viewport();
  QTest::mousePress(viewport, Qt::LeftButton, {}, centre_of(0));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre_of(0));
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, centre_of(0));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre_of(0));
  EXPECT_EQ(config_.TermWidth, 80);
  EXPECT_FALSE(finished());
  EXPECT_EQ(services_.beeps, 0);
}

}  // namespace
}  // namespace zelbar::testing
