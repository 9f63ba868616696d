/*
 * Gives each test a throwaway directory with its own store and settings, creates the main window
 * on first use, and reads its backing image cell by cell. A test must change config before its
 * first call of window(), since that call builds the window and terminal from it and attaches the
 * recording back-end. write() and the pixel helpers go through window(), so they create it too.
 * Message boxes are answered by a timer, which fires only while an event loop runs, as in
 * wait_for().
 */
#include "window_fixture.h"

#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "settings/session_config.h"

namespace zelbar::testing {

WindowFixture::WindowFixture() {
  // rand() is not seeded here, so two processes would draw the same numbers; the process id keeps
  // their directories apart, and the number separates tests within one process.
  directory = std::filesystem::temp_directory_path() /
              ("zelbar-gui-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
  std::filesystem::create_directories(directory);
  config = session_config_defaults({directory.string(), directory.string() + "/"});
  config.WarnOnClose = 0;
  // A face `make deps` installs, so that other fonts on the machine change nothing.
  config.Font = "DejaVu Sans Mono";
  store = std::make_unique<SessionStore>((directory / "sessions.sqlite3").string());
  settings = std::make_unique<SessionSettings>(*store, config);
  platform = std::make_unique<QtPlatform>();
  box_answerer_.setInterval(10);
  QObject::connect(&box_answerer_, &QTimer::timeout, [this] {
    for (QWidget* widget : QApplication::allWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      // A closed box stays in allWidgets() until it is destroyed; without the visibility test it
      // would be recorded again on every tick.
      if (!box || !box->isVisible()) continue;
      boxes.push_back({box->windowTitle().toStdString(), box->text().toStdString()});
      box->done(answer_);
    }
  });
}

WindowFixture::~WindowFixture() {
  // The window goes first, while connection still lives: connection is declared after window_, so
  // the implicit order would destroy it earlier. The store's directory is removed only after that.
  window_.reset();
  std::error_code ignored;
  // The overload with an error code reports a failed removal without throwing, and an exception
  // leaving a destructor would end the test program.
  std::filesystem::remove_all(directory, ignored);
}

MainWindow& WindowFixture::window() {
  if (!window_) {
    window_ = std::make_unique<MainWindow>(*platform, *store, *settings, config);
    window_->create_terminal();
    window_->session().connect_backend(connection);
  }
  return *window_;
}

void WindowFixture::write(const std::string& bytes) {
  window().session().engine().screen_write(bytes);
  window().session().flush_and_refresh();
}

QColor WindowFixture::pixel(int x, int y) { return QColor(window().painter().image().pixel(x, y)); }

QColor WindowFixture::cell_background(int column, int row) {
  TerminalPainter& painter = window().painter();
  // The top left pixel stands for the background, which holds as long as no glyph reaches that
  // corner. With cells of 8x16, column 2 of row 1 reads pixel (16, 16).
  return pixel(column * painter.cell_width(), row * painter.cell_height());
}

// Smoothed glyph edges mix the colours: the pixel least like the background
// is the foreground's.
QColor WindowFixture::cell_foreground(int column, int row) {
  TerminalPainter& painter = window().painter();
  QColor background = cell_background(column, row), farthest = background;
  int best = 0;
  for (int y = 0; y < painter.cell_height(); ++y) {
    for (int x = 0; x < painter.cell_width(); ++x) {
      QColor here = pixel(column * painter.cell_width() + x, row * painter.cell_height() + y);
      int distance = std::abs(here.red() - background.red()) + std::abs(here.green() - background.green()) +
                     std::abs(here.blue() - background.blue());
      // The distance sums three channels. On black, an edge pixel (100,100,100) scores 300 and
      // loses to (200,200,200) with 600. A blank cell never beats 0, so the background itself is
      // returned.
      if (distance > best) best = distance, farthest = here;
    }
  }
  return farthest;
}

bool WindowFixture::cell_has(int column, int row, QColor colour) {
  QColor found = cell_foreground(column, row);
  // Each channel may be off by 40: (187,0,0) passes for (200,0,30), with differences of 13, 0 and
  // 30.
  return std::abs(found.red() - colour.red()) <= 40 && std::abs(found.green() - colour.green()) <= 40 &&
         std::abs(found.blue() - colour.blue()) <= 40;
}

int WindowFixture::widest_run(int column, int row, QColor colour) {
  TerminalPainter& painter = window().painter();
  int widest = 0;
  for (int y = 0; y < painter.cell_height(); ++y) {
    int run = 0;
    for (int x = 0; x < painter.cell_width(); ++x) {
      QColor here = pixel(column * painter.cell_width() + x, row * painter.cell_height() + y);
      // Only exact matches count, so a smoothed pixel ends a run. A row matching twice, missing
      // once, then matching three times gives 3.
      run = here == colour ? run + 1 : 0;
      widest = std::max(widest, run);
    }
  }
  return widest;
}

void WindowFixture::answer_boxes(QMessageBox::StandardButton button) {
  // The timer is not stopped again, so a later call just changes the answer for boxes still to
  // come.
  answer_ = button;
  box_answerer_.start();
}

bool WindowFixture::wait_for(const std::function<bool()>& done, int timeout_ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeout_ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    ::usleep(1000);
  }
  // done() is asked once more after the loop, so a condition met in the last round still counts.
  // It runs at least twice and must not have side effects.
  return done();
}

}  // namespace zelbar::testing
