// Help > Commands: the searchable viewer of the "#help" texts, and the
// window's menu item that opens it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include "engine/command_table.h"
#include "frontend/help_viewer.h"
#include "window_fixture.h"

namespace zelbar::testing {
namespace {

// Checks the help viewer first by itself, against the command table, and then through the menu
// item of a window. A search hides the entries of the page list that do not match instead of
// removing them, so visible_titles reads the hidden flag to see what a search left. The viewer
// also moves to a page that matches and selects the text found there.
QStringList visible_titles(QListWidget& list) {
  QStringList titles;
  for (int i = 0; i < list.count(); ++i)
    if (!list.item(i)->isHidden()) titles << list.item(i)->text();
  return titles;
}

TEST(HelpViewer, HoldsEveryCommandAndTopic) {
  HelpViewer viewer(nullptr);
  QStringList titles = visible_titles(viewer.page_list());
  for (const CommandEntry& entry : command_table()) {
    // The table's row without a name is listed as "#(expr)".
    std::string title = "#" + std::string(entry.name.empty() ? "(expr)" : entry.name);
    EXPECT_TRUE(titles.contains(QString::fromLatin1(title.c_str()))) << title;
  }
  EXPECT_TRUE(titles.contains(QStringLiteral("patterns")));
  EXPECT_TRUE(viewer.page_text().toPlainText().startsWith(QStringLiteral("#17 command")));
}

TEST(HelpViewer, SearchKeepsThePagesHoldingTheTextAndSelectsIt) {
  HelpViewer viewer(nullptr);
  viewer.search_field().setText(QStringLiteral("SpeedWalk"));
  // "#option" and "#map" do not have the word in their titles, so their page text must have been
  // searched, and without regard to case.
  QStringList titles = visible_titles(viewer.page_list());
  EXPECT_TRUE(titles.contains(QStringLiteral("#option")));
  EXPECT_TRUE(titles.contains(QStringLiteral("#map")));
  EXPECT_FALSE(titles.contains(QStringLiteral("#alias")));
  EXPECT_TRUE(titles.contains(QStringLiteral("speedwalk")));
  EXPECT_FALSE(viewer.page_list().currentItem()->isHidden());
  // The selection has the page's own spelling, hence the lower case for the comparison.
  EXPECT_EQ(viewer.page_text().textCursor().selectedText().toLower(), QStringLiteral("speedwalk"));

  viewer.search_field().setText(QStringLiteral("no page says this"));
  EXPECT_TRUE(visible_titles(viewer.page_list()).isEmpty());
  // With no page left the text must be emptied too, not keep showing the last match.
  EXPECT_TRUE(viewer.page_text().toPlainText().isEmpty());

  viewer.search_field().clear();
  EXPECT_EQ(visible_titles(viewer.page_list()).size(), viewer.page_list().count());
}

class HelpMenu : public WindowFixture {};

TEST_F(HelpMenu, SystemMenuOpensOneViewer) {
  QAction* item = nullptr;
  for (QAction* action : window().system_menu().actions())
    if (action->text() == QStringLiteral("&Help on Commands...")) item = action;
  ASSERT_NE(item, nullptr);
  item->trigger();
  // The second trigger must not add another viewer: just one may be found among the window's
  // children.
  item->trigger();
  EXPECT_EQ(window().findChildren<HelpViewer*>().size(), 1);
}

}  // namespace
}  // namespace zelbar::testing
