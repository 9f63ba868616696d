// The two forms of the configuration dialog: captions, buttons, the tree of
// panels, where the focus starts, how each form ends.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include "dialog/panel_table.h"
#include "dialog/settings_panel.h"
#include "dialog_fixture.h"
#include "settings/settings_fixtures.h"

namespace zelbar::testing {
namespace {

using Tree = std::vector<std::pair<std::string, std::string>>;  // item, parent

// Flattens the two-level tree in display order, each parent ahead of its children. A top-level
// item has an empty parent name, so Keyboard under Terminal gives {"Terminal", ""} and then
// {"Keyboard", "Terminal"}. It also checks that items with children are expanded.
Tree tree_items(const QTreeWidget& tree) {
  Tree items;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = tree.topLevelItem(i);
    items.emplace_back(top->text(0).toStdString(), "");
    for (int j = 0; j < top->childCount(); ++j) {
      items.emplace_back(top->child(j)->text(0).toStdString(), top->text(0).toStdString());
      EXPECT_TRUE(top->isExpanded()) << top->text(0).toStdString();
    }
  }
  return items;
}

const Tree kStartupTree = {
    {"Session", ""},       {"Terminal", ""},         {"Keyboard", "Terminal"},
    {"Window", ""},        {"Appearance", "Window"}, {"Translation", "Window"},
    {"Selection", "Window"}, {"Colours", "Window"},  {"Connection", ""},
    {"Telnet", "Connection"}, {"Zelbar", ""},
};

TEST_F(DialogTest, StartupFormCaptionButtonsAndTree) {
  open(DialogForm::kStartup);
  EXPECT_EQ(dialog_->windowTitle(), "Zelbar Configuration");
  auto* open_button = qobject_cast<QPushButton*>(find_button(*dialog_, "&Open"));
  ASSERT_NE(open_button, nullptr);
  EXPECT_TRUE(open_button->isDefault());
  EXPECT_NE(find_button(*dialog_, "&Cancel"), nullptr);
  EXPECT_NE(find_button(*dialog_, "&About"), nullptr);
  EXPECT_EQ(tree_items(*dialog_->tree()), kStartupTree);
  EXPECT_EQ(dialog_->tree()->currentItem()->text(0), "Session");
  // The tree marks Session as current, but typing goes straight to the host name.
  EXPECT_EQ(dialog_->focusWidget(), find_field(*dialog_->panel("Session"), "Host &Name"));
}

TEST_F(DialogTest, ReconfigurationFormLeavesOutWhatTheSessionWasMadeFrom) {
  open(DialogForm::kReconfiguration);
  EXPECT_EQ(dialog_->windowTitle(), "Zelbar Reconfiguration");
  auto* apply = qobject_cast<QPushButton*>(find_button(*dialog_, "&Apply"));
  ASSERT_NE(apply, nullptr);
  EXPECT_TRUE(apply->isDefault());
  EXPECT_NE(find_button(*dialog_, "&Cancel"), nullptr);
  EXPECT_EQ(find_button(*dialog_, "&About"), nullptr);
  EXPECT_EQ(find_button(*dialog_, "&Open"), nullptr);

  Tree expected = kStartupTree;
  // Telnet is the only panel missing from this form. Connection stays in the tree as an item
  // without children, and the order of the others must not change.
  std::erase(expected, std::pair<std::string, std::string>{"Telnet", "Connection"});
  EXPECT_EQ(tree_items(*dialog_->tree()), expected);
  // Looking up a panel the form lacks gives null, and so do the searches for single controls
  // below.
  EXPECT_EQ(dialog_->panel("Telnet"), nullptr);

  // The Session panel holds one control, which has the focus.
  QWidget& session = *dialog_->panel("Session");
  EXPECT_TRUE(session.findChildren<QLineEdit*>().isEmpty());
  QList<QAbstractButton*> buttons = session.findChildren<QAbstractButton*>();
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons.front()->text(), "Close Window on E&xit");
  EXPECT_EQ(dialog_->focusWidget(), buttons.front());

  EXPECT_EQ(find_field(*dialog_->panel("Connection"), "Terminal-&type string"), nullptr);
  EXPECT_EQ(find_field(*dialog_->panel("Connection"), "Auto-login &username"), nullptr);
  EXPECT_NE(find_field(*dialog_->panel("Connection"), "Minutes between &keepalives (0 to turn off)"), nullptr);
  // A running connection is already open: how to open it no longer applies.
  EXPECT_EQ(find_button(*dialog_->panel("Connection"), "Use T&LS encryption"), nullptr);
  EXPECT_EQ(find_field(*dialog_->panel("Connection"), "Seconds to wait for the connection (ti&meout)"), nullptr);
  EXPECT_EQ(find_field(*dialog_->panel("Appearance"), "Initial window &title:"), nullptr);
  EXPECT_NE(find_button(*dialog_->panel("Appearance"), "Avoid ever using &icon title"), nullptr);
}

TEST_F(DialogTest, EachPanelOpensWithItsTitle) {
  open(DialogForm::kStartup);
  // Last to first, so that every choice changes the panel, "Session" included.
  for (auto it = all_panels().rbegin(); it != all_panels().rend(); ++it) {
    const PanelInfo& info = *it;
    QWidget& panel = show_panel(std::string(info.name).c_str());
    EXPECT_TRUE(panel.isVisible()) << info.name;
    // Choosing a panel leaves the focus on the tree, so the user can go on moving through it with
    // the keyboard.
    EXPECT_EQ(dialog_->focusWidget(), dialog_->tree()) << info.name;
    QList<QLabel*> labels = panel.findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    // The title has to be the first label found in the panel, so a label added ahead of it would
    // break this check.
    EXPECT_EQ(labels.front()->text().toStdString(), info.title);
  }
}

// An empty host name makes the button beep and keeps the form open. Once a name is typed the same
// button accepts, and the count staying at 1 shows that the second press did not beep.
TEST_F(DialogTest, OpenWithoutHostBeepsAndStays) {
  config_.HostName.clear();
  open(DialogForm::kStartup);
  press("&Open");
  EXPECT_EQ(services_.beeps, 1);
  EXPECT_FALSE(finished());
  type("Session", "Host &Name", "mume.org");
  press("&Open");
  EXPECT_TRUE(finished());
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(services_.beeps, 1);
}

TEST_F(DialogTest, ApplyWithoutHostBeepsToo) {
  config_.HostName.clear();
  open(DialogForm::kReconfiguration);
  press("&Apply");
  EXPECT_EQ(services_.beeps, 1);
  EXPECT_FALSE(finished());
}

TEST_F(DialogTest, CancelEndsWithZero) {
  config_.HostName = "mume.org";
  open(DialogForm::kStartup);
  press("&Cancel");
  EXPECT_TRUE(finished());
  // QDialog::Rejected is the 0 of the test's name.
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
}

// What the running window already uses is kept whatever the user tried.
TEST_F(DialogTest, CancelledReconfigurationRestoresEverySetting) {
  // Starting from values that differ from the defaults tells a real restore from a mere reset to
  // defaults.
  config_ = every_field_changed();
  config_.BoldAsColour = 1;
  // A full copy, because the dialog changes config_ itself while the user edits.
  const SessionConfig before = config_;
  // The fake services hand back these choices when "Change..." and "Modify..." are clicked, so no
  // real font or colour box opens.
  services_.next_font = FontChoice{"Monospace", 13, 700, 0};
  services_.next_colour = Rgb{1, 2, 3};
  open(DialogForm::kReconfiguration);
  click("Session", "Close Window on E&xit");
  click("Terminal", "&Beep enabled");
  click("Keyboard", "N&etHack");
  type("Window", "&Rows", "60");
  type("Window", "Lines of &scrollback", "9999");
  click("Appearance", "C&hange...");
  click("Translation", "&KOI8 / Win-1251");
  click("Selection", "&Windows (Right pastes, Middle extends)");
  type("Zelbar", "Pager", "/bin/more");
  type("Connection", "Minutes between &keepalives (0 to turn off)", "7");
  QWidget& colours = show_panel("Colours");
  select_line(*find_list(colours, "Select a colo&ur and then click to modify it:"), 9);
  click("Colours", "&Modify...");
  click("Colours", "&Bolded text is a different colour");
  // The edits must already be in config_ before Cancel is pressed. Otherwise the final comparison
  // would pass even if the controls had done nothing.
  ASSERT_NE(config_, before);
  ASSERT_EQ(config_.Font, "Monospace");
  ASSERT_EQ(config_.Colour[9], (Rgb{1, 2, 3}));

  press("&Cancel");
  EXPECT_TRUE(finished());
  EXPECT_EQ(config_, before);
}

// Closing the window without any button has to restore the settings just as Cancel does.
TEST_F(DialogTest, ClosingTheReconfigurationFormRestoresToo) {
  const SessionConfig before = config_;
  open(DialogForm::kReconfiguration);
  click("Terminal", "&Beep enabled");
  dialog_->close();
  EXPECT_EQ(config_, before);
}

TEST_F(DialogTest, AppliedReconfigurationKeepsTheChanges) {
  // A host name is needed, since Apply without one only beeps and leaves the form open.
  config_.HostName = "mume.org";
  open(DialogForm::kReconfiguration);
  click("Terminal", "&Beep enabled");
  press("&Apply");
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  // The click switched the beep off, and Apply keeps what is already in config_.
  EXPECT_EQ(config_.Beep, 0);
}

// Unlike the reconfiguration form, the start-up form does not put the old settings back on Cancel,
// so the switched-off beep remains.
TEST_F(DialogTest, CancelledStartupFormLeavesTheEdits) {
  open(DialogForm::kStartup);
  click("Terminal", "&Beep enabled");
  press("&Cancel");
  EXPECT_EQ(config_.Beep, 0);
}

// Change Settings opens over the window it changes, not in the screen's middle.
TEST(ConfigurationDialogPlace, ReconfigurationOpensOverItsWindow) {
  QWidget window;
  QRect area = window.screen()->availableGeometry();
  window.resize(300, 200);
  // Half the window's size is subtracted to place its centre 30 right of and 20 below the screen's
  // centre. A dialog centred on the screen would then be off by 30 + 20 = 50, far beyond the
  // tolerance of 2 below.
  window.move(area.center() + QPoint(30, 20) - QPoint(150, 100));
  window.show();
  SessionConfig config = session_config_defaults({"/tmp", "/tmp/"});
  FakeDialogServices services;
  // The dialog works on config and services by reference, so both are declared before it and
  // outlive it.
  ConfigurationDialog dialog(DialogForm::kReconfiguration, config, services, nullptr, &window);
  dialog.show();
  QPoint offset = dialog.frameGeometry().center() - window.frameGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
  EXPECT_NE(dialog.frameGeometry().center(), area.center());
}

}  // namespace
}  // namespace zelbar::testing
