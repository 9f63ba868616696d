// The live rows below a scrolled-back view: their cursor blinks as the
// view's does, and the pointer selects and copies in them as in the view.
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include "window_fixture.h"

namespace zelbar::testing {
namespace {

const QColor kBlack(0, 0, 0), kGrey(187, 187, 187), kGreen(0, 255, 0);

// A platform whose clock moves only when the test moves it, so blink phases
// and double clicks happen exactly when the test says.
class SteppedClockPlatform : public QtPlatform {
 public:
  std::int64_t tick_milliseconds() override { return now_ms; }
  std::int64_t now_ms = 100000;
};

class LivePane : public WindowFixture {
 protected:
  LivePane() {
    auto stepped = std::make_unique<SteppedClockPlatform>();
    clock = stepped.get();
    platform = std::move(stepped);
    config.BlinkCur = 1;
  }

  // Lines 1 ... 100 and the view 15 rows back: the reading rows 0 ... 15
  // show lines 63 ... 78, the live rows 16 ... 23 the screen's rows 16 ... 23
  // (lines 94 ... 100, then the cursor's empty row).
  void open_split() {
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\r\n";
    write(text);
    QPointF at(10, 10);
    QWheelEvent wheel(at, window().mapToGlobal(at), QPoint(), QPoint(0, 5 * 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window(), &wheel);
    SplitLayout split = window().split();
    ASSERT_EQ(split, (SplitLayout{true, 16, 8, 16}));
  }

  // A pixel of the cell at a window row, below the ink of "line NN" and
  // clear of the seam's line.
  QPointF inside(int column, int row) {
    TerminalPainter& painter = window().painter();
    return QPointF(column * painter.cell_width() + 1, window().text_top() + (row + 1) * painter.cell_height() - 2);
  }
  void mouse(QEvent::Type type, int column, int row, Qt::MouseButtons held,
             Qt::MouseButton pressed = Qt::LeftButton) {
    QPointF at = inside(column, row);
    Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : pressed;
    QMouseEvent event(type, at, window().mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&window(), &event);
  }
  // A press long after the last one: a single click.
  void drag(CellPosition from, CellPosition to) {
    clock->now_ms += 1000;
    mouse(QEvent::MouseButtonPress, from.column, from.row, Qt::LeftButton);
    mouse(QEvent::MouseMove, to.column, to.row, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to.column, to.row, Qt::NoButton);
  }
  // What Edit > Copy puts on the clipboard.
  std::string copied() {
    window().write_clipboard("something else");
    window().copy_selection();
    return QGuiApplication::clipboard()->text().toStdString();
  }
  QColor shown_background(int column, int row) {
    QPointF at = inside(column, row);
    return QColor(window().grab().toImage().pixel(at.toPoint()));
  }

  SteppedClockPlatform* clock = nullptr;
};

TEST_F(LivePane, CursorBlinksAsTheViewsDoes) {
  open_split();
  Terminal& terminal = window().session().terminal();
  terminal.set_has_focus(true);
  for (QColor expected : {kGreen, kBlack, kGreen, kBlack}) {
    clock->now_ms += kBlinkMs;
    terminal.terminal_blink_tick(false);
    window().session().flush_and_refresh();
    EXPECT_EQ(shown_background(0, 23), expected);
  }
  // Typing shows the cursor at once, wherever the phase was.
  terminal.terminal_blink_tick(true);
  window().session().flush_and_refresh();
  EXPECT_EQ(shown_background(0, 23), kGreen);
}

// A drag selects in the part its press picked; leaving that part it goes on
// along the part's edge.
TEST_F(LivePane, DragsSelectAndCopyInThePartTheyBeganIn) {
  struct Case {
    CellPosition from, to;
    const char* copied;
  };
  const Case cases[] = {
      {{0, 17}, {6, 18}, "line 95\nline 96"},  // live rows
      {{5, 17}, {2, 3}, "ne 94\nline 9"},      // from the live rows up into the reading ones
      {{0, 2}, {6, 3}, "line 65\nline 66"},    // reading rows
      {{0, 14}, {3, 21}, "line 77\nline"},     // from the reading rows down into the live ones
  };
  open_split();
  for (const Case& c : cases) {
    drag(c.from, c.to);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.copied) << "at the release";
    EXPECT_EQ(copied(), c.copied) << "by Copy";
  }
  EXPECT_TRUE(window().split().open);
}

// The extend button (the middle one) moves the end of the selection in the
// part where it was made, wherever it is pressed.
TEST_F(LivePane, TheExtendButtonStaysInThePartOfTheSelection) {
  ASSERT_EQ(config.MouseIsXterm, 0);
  open_split();
  drag({0, 2}, {3, 2});
  clock->now_ms += 1000;
  mouse(QEvent::MouseButtonPress, 3, 20, Qt::MiddleButton, Qt::MiddleButton);
  mouse(QEvent::MouseButtonRelease, 3, 20, Qt::NoButton, Qt::MiddleButton);
  EXPECT_EQ(copied(), "line 65\nline 66\nline 67\nline 68\nline 69\nline 70\nline 71\nline 72\nline 73\n"
                      "line 74\nline 75\nline 76\nline 77\nline");
  drag({0, 17}, {3, 17});
  clock->now_ms += 1000;
  mouse(QEvent::MouseButtonPress, 2, 4, Qt::MiddleButton, Qt::MiddleButton);
  mouse(QEvent::MouseButtonRelease, 2, 4, Qt::NoButton, Qt::MiddleButton);
  EXPECT_EQ(copied(), "ne 94\nline");  // the start moved to the first live row
}

TEST_F(LivePane, SelectedLiveCellsAreMarkedThereAndAWordTakesADoubleClick) {
  open_split();
  drag({0, 17}, {3, 17});
  EXPECT_EQ(shown_background(0, 17), kGrey);  // reversed: the text colour behind
  EXPECT_EQ(shown_background(3, 17), kGrey);
  EXPECT_EQ(shown_background(4, 17), kBlack);
  EXPECT_EQ(shown_background(0, 1), kBlack);  // the reading row that shows the same column
  clock->now_ms += 1000;
  mouse(QEvent::MouseButtonPress, 5, 19, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, 5, 19, Qt::NoButton);
  mouse(QEvent::MouseButtonDblClick, 5, 19, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, 5, 19, Qt::NoButton);
  EXPECT_EQ(copied(), "97");  // "line 97"
  EXPECT_EQ(shown_background(0, 17), kBlack);  // the earlier selection is gone
  EXPECT_EQ(shown_background(6, 19), kGrey);
}

// A word copied from the live part and pasted with the paste button (the
// right one) is typed; so is the terminal's answer to the server, both from
// the window's own idle work.
TEST_F(LivePane, ThePasteButtonTypesWhatWasCopiedThere) {
  ASSERT_EQ(config.MouseIsXterm, 0);
  open_split();
  window().write_clipboard("something else");
  clock->now_ms += 1000;
  mouse(QEvent::MouseButtonPress, 5, 20, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, 5, 20, Qt::NoButton);
  mouse(QEvent::MouseButtonDblClick, 5, 20, Qt::LeftButton);  // "98" of "line 98"
  mouse(QEvent::MouseButtonRelease, 5, 20, Qt::NoButton);
  connection.take();
  mouse(QEvent::MouseButtonPress, 1, 3, Qt::RightButton, Qt::RightButton);
  mouse(QEvent::MouseButtonRelease, 1, 3, Qt::NoButton, Qt::RightButton);
  window().idle();
  EXPECT_EQ(connection.take(), "98");
  window().session().engine().screen_write("\x1b[c");  // "what terminal are you?"
  window().idle();
  EXPECT_EQ(connection.take(), "\x1b[?6c");
}

}  // namespace
}  // namespace zelbar::testing
