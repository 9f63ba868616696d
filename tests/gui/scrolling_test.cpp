// Scrolling the window: the wheel, the page keys, the split that keeps the
// live screen in sight, and the size the tip shows against the one reported.
#include <QTest>
#include <QWheelEvent>

#include "defs/key_bindings.h"
#include "frontend/window_geometry.h"
#include "input/user_input.h"
#include "window_fixture.h"

namespace zelbar::testing {
namespace {

class Scrolling : public WindowFixture {
 protected:
  void lines(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + "\r\n";
    write(text);
  }
  void wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QPointF at(10, 10);
    QWheelEvent event(at, window().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window(), &event);
  }
  std::string key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&window(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(&window(), &release);
    return connection.take();
  }
  // Rows between the view and the live screen.
  int back() {
    Terminal& terminal = window().session().terminal();
    return terminal.screen_top() - terminal.view_top();
  }
  QImage shown() { return window().grab().toImage(); }
  QImage rows_of(const QImage& image, int first, int count) {
    int height = window().painter().cell_height();
    return image.copy(0, window().text_top() + first * height, window().painter().image().width(), count * height);
  }
};

TEST_F(Scrolling, WheelNotchesScrollThreeLinesAndShiftAPage) {
  lines(1, 100);
  wheel(120);
  EXPECT_EQ(back(), 3);
  wheel(60);
  wheel(60);  // two halves of a notch make one
  EXPECT_EQ(back(), 6);
  wheel(-120);
  EXPECT_EQ(back(), 3);
  wheel(120, Qt::ShiftModifier);
  EXPECT_EQ(back(), 3 + page_step(24));
  wheel(-120 * 40);
  EXPECT_EQ(back(), 0);
  EXPECT_FALSE(window().split().open);
}

TEST_F(Scrolling, ArrivingTextLeavesTheReadingRowsAndShowsInTheLiveRows) {
  ASSERT_EQ(config.ScrollOnDisp, 1);  // the default that used to pull the view down
  lines(1, 100);
  wheel(120 * 5);
  SplitLayout split = window().split();
  ASSERT_TRUE(split.open);
  ASSERT_EQ(split.reading_rows, 16);
  QImage before = shown();
  lines(101, 130);
  EXPECT_EQ(back(), 15 + 30);  // the reading position moved with its text
  QImage during = shown();
  EXPECT_EQ(rows_of(during, 0, split.reading_rows), rows_of(before, 0, split.reading_rows));
  EXPECT_NE(rows_of(during, 17, 7), rows_of(before, 17, 7));
  // The live rows (below the seam) are the live screen's own rows.
  EXPECT_EQ(key(Qt::Key_End, Qt::ShiftModifier), "");
  EXPECT_EQ(back(), 0);
  EXPECT_FALSE(window().split().open);
  QImage live = shown();
  EXPECT_EQ(rows_of(during, 17, 7), rows_of(live, 17, 7));
}

TEST_F(Scrolling, PageKeysScrollUnlessBound) {
  lines(1, 100);
  EXPECT_EQ(key(Qt::Key_PageUp), "");
  EXPECT_EQ(back(), page_step(24));
  EXPECT_EQ(key(Qt::Key_PageUp), "");
  EXPECT_EQ(key(Qt::Key_PageDown), "");
  EXPECT_EQ(back(), page_step(24));
  EXPECT_EQ(key(Qt::Key_End), "");  // the input line is empty: back to the live screen
  EXPECT_EQ(back(), 0);

  window().session().client().input().bindings().insert("PgUp", "\x1b[5~", kRunBoundCommand,
                                                        std::string("look"));
  EXPECT_NE(key(Qt::Key_PageUp), "");
  EXPECT_EQ(back(), 0);
  EXPECT_EQ(key(Qt::Key_PageDown), "");  // still unbound
}

TEST_F(Scrolling, EndOnATypedLineStaysWithTheLine) {
  lines(1, 100);
  key(Qt::Key_PageUp);
  window().session().client().input().line().mutable_text() = "north";
  key(Qt::Key_End);
  EXPECT_EQ(back(), page_step(24));
  key(Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(back(), 0);
}

// A drag of the frame shows the size the terminal takes and reports it
// once, when the drag ends.
TEST_F(Scrolling, SizeTipShowsTheSizeReportedAtTheEndOfTheDrag) {
  window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
  int reported = connection.sizes;
  TerminalPainter& painter = window().painter();
  // Two thirds of a cell beyond 100x30: the terminal takes the floor.
  QSize size = window().size();
  int bar = size.width() - 80 * painter.cell_width();
  window().resize(100 * painter.cell_width() + bar + painter.cell_width() * 2 / 3,
                  window().text_top() + 30 * painter.cell_height() + painter.cell_height() * 2 / 3);
  ASSERT_TRUE(window().size_tip().enabled());
  EXPECT_EQ(window().size_tip().text().toStdString(), "100x30");
  EXPECT_EQ(connection.sizes, reported);  // not while the drag goes on
  ASSERT_TRUE(wait_for([&] { return connection.sizes > reported; }));
  EXPECT_EQ(connection.sizes, reported + 1);
  Terminal& terminal = window().session().terminal();
  EXPECT_EQ(size_tip_text(terminal.cols(), terminal.rows()), "100x30");
  EXPECT_FALSE(window().size_tip().enabled());
}

// Holding the frame still with the button down is not the end of the drag.
TEST_F(Scrolling, APauseWithTheButtonDownReportsNoSize) {
  window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
  int reported = connection.sizes;
  QTest::mousePress(window().windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  ASSERT_EQ(QGuiApplication::mouseButtons(), Qt::LeftButton);
  window().resize(window().width() + 3 * window().painter().cell_width(), window().height());
  EXPECT_FALSE(wait_for([&] { return connection.sizes > reported; }, 1200));
  EXPECT_TRUE(window().size_tip().enabled());
  QTest::mouseRelease(window().windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_TRUE(wait_for([&] { return connection.sizes > reported; }));
  EXPECT_EQ(window().session().terminal().cols(), 83);
}

}  // namespace
}  // namespace zelbar::testing
