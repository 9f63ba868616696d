// The find bar: matches in the scrollback and on the screen, stepping
// between them, and the mark on the match in sight.
#include <QTest>

#include "frontend/find_matches.h"
#include "window_fixture.h"

namespace zelbar::testing {
namespace {

class Find : public WindowFixture {
 protected:
  void SetUp() override {
    std::string text;
    for (int i = 1; i <= 80; ++i) {
      std::string line = i == 5 ? "A Troll swings at you" : i == 70 ? "the troll dies (TROLL)" : "line " + std::to_string(i);
      text += line + "\r\n";
    }
    write(text);
  }
  FindResult search(std::string text, bool match_case = false, bool regex = false) {
    return find_matches(window().session().terminal(), {std::move(text), match_case, regex});
  }
  int row_of_line(int line) {  // the row of the row store that holds a written line
    Terminal& terminal = window().session().terminal();
    return terminal.screen_top() + terminal.cursor_y() - (81 - line);
  }
  void type_in_bar(const QString& text) {
    window().find_bar().text_field().setText(text);
  }
  void press_in_bar(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&window().find_bar().text_field(), key, modifiers);
  }
};

TEST_F(Find, MatchesByCaseAndRegularExpression) {
  struct Case {
    const char* text;
    bool match_case, regex;
    std::vector<TextMatch> expected;
  };
  int r5 = row_of_line(5), r70 = row_of_line(70);
  // A match is row, column and length: in "A Troll swings at you" the word starts after two
  // characters, giving {r5, 2, 5}. Matches are listed from the oldest row down, and from left to
  // right within a row.
  const std::vector<Case> cases = {
      {"troll", false, false, {{r5, 2, 5}, {r70, 4, 5}, {r70, 16, 5}}},
      {"troll", true, false, {{r70, 4, 5}}},
      {"TROLL", true, false, {{r70, 16, 5}}},
      {"t[a-z]+ll", false, true, {{r5, 2, 5}, {r70, 4, 5}, {r70, 16, 5}}},
      {"^the", true, true, {{r70, 0, 3}}},
      {"x*", false, true, {}},  // empty matches are not matches
      {"orc", false, false, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(search(c.text, c.match_case, c.regex).matches, c.expected) << c.text;
  // An unclosed group is no valid expression. It has to come back as an error text with no
  // matches, which sets it apart from a search that merely found nothing.
  FindResult bad = search("(", false, true);
  EXPECT_TRUE(bad.matches.empty());
  EXPECT_FALSE(bad.error.empty());
}

TEST_F(Find, EnterGoesBackThroughTheScrollbackAndShiftEnterForward) {
  window().open_find_bar();
  ASSERT_FALSE(window().find_bar().isHidden());
  int r5 = row_of_line(5), r70 = row_of_line(70);
  type_in_bar("troll");  // searching as the text changes: the newest match first
  EXPECT_EQ(window().current_match(), (TextMatch{r70, 16, 5}));
  // Matches are numbered from the oldest, so the newest one, where the search begins, has the
  // highest number.
  EXPECT_EQ(window().find_bar().status().text(), "3 of 3");
  press_in_bar(Qt::Key_Return);
  EXPECT_EQ(window().current_match(), (TextMatch{r70, 4, 5}));
  press_in_bar(Qt::Key_Return);
  EXPECT_EQ(window().current_match(), (TextMatch{r5, 2, 5}));
  // Line 5 is far back in the scrollback: the view went there.
  Terminal& terminal = window().session().terminal();
  EXPECT_LE(terminal.view_top(), r5);
  EXPECT_TRUE(window().split().open);
  press_in_bar(Qt::Key_Return);  // round to the newest again
  EXPECT_EQ(window().current_match(), (TextMatch{r70, 16, 5}));
  // Forward from the newest match wraps round to the oldest, the reverse of the step before.
  press_in_bar(Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(window().current_match(), (TextMatch{r5, 2, 5}));
  type_in_bar("orc");
  // A text without matches must also drop the current match, or the mark would stay on the old
  // word.
  EXPECT_FALSE(window().current_match());
  EXPECT_EQ(window().find_bar().status().text(), "not found");
  press_in_bar(Qt::Key_Escape);
  EXPECT_TRUE(window().find_bar().isHidden());
  EXPECT_EQ(connection.take(), "");  // no key of the bar reached the server
}

TEST_F(Find, TheMatchInSightIsMarked) {
  window().open_find_bar();
  type_in_bar("troll");
  press_in_bar(Qt::Key_Return);
  press_in_bar(Qt::Key_Return);  // "Troll" on line 5
  Terminal& terminal = window().session().terminal();
  // Matches count rows in the row store, the picture counts them from the top of the view, hence
  // the subtraction.
  int row = row_of_line(5) - terminal.view_top();
  QImage shown = window().grab().toImage();
  TerminalPainter& painter = window().painter();
  // Samples the top left pixel of a cell, where these letters leave the background visible.
  auto background = [&](int column) {
    return QColor(shown.pixel(column * painter.cell_width(), window().text_top() + row * painter.cell_height()));
  };
  // Columns 2 to 6 are the five letters of "Troll". The bounds accept any yellowish mark, while
  // the black cells at 1 and 7 show that it covers the match and nothing beside it.
  for (int column = 2; column < 7; ++column) {
    QColor mark = background(column);
    EXPECT_GT(mark.red(), 80) << column;
    EXPECT_GT(mark.green(), 80) << column;
    EXPECT_LT(mark.blue(), 30) << column;
  }
  EXPECT_EQ(background(1), QColor(0, 0, 0));
  EXPECT_EQ(background(7), QColor(0, 0, 0));
}

TEST_F(Find, CtrlShiftFOpensTheBar) {
  QTest::keyClick(&window(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(window().find_bar().isHidden());
  EXPECT_EQ(connection.take(), "");
}

}  // namespace
}  // namespace zelbar::testing
