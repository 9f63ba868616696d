// A main window on the offscreen platform with its own session store, and
// helpers to read the backing image by cell and to answer message boxes.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontend/main_window.h"
#include "frontend/qt_platform.h"
#include "links/connection_backend.h"
#include "settings/session_settings.h"
#include "settings/session_store.h"

namespace zelbar::testing {

// A back-end that keeps what is sent.
class SentBytes : public ConnectionBackend {
 public:
  void open(const std::string&, int) override {}
  void close() override {}
  void tick() override {}
  NetStatistics statistics() const override { return {}; }
  std::string peer_fingerprint() const override { return {}; }
  void send(const char* bytes, int count) override { sent.append(bytes, static_cast<std::size_t>(count)); }
  void size() override { ++sizes; }
  void special(int code) override { specials.push_back(code); }
  std::string take() { return std::exchange(sent, {}); }
  std::string sent;
  int sizes = 0;
  std::vector<int> specials;
};

struct AnsweredBox {
  std::string title, text;
};

class WindowFixture : public ::testing::Test {
 protected:
  WindowFixture();
  ~WindowFixture() override;

  // The window with the settings as the test changed them.
  MainWindow& window();
  void write(const std::string& bytes);  // server text through the engine, then the idle work
  QColor pixel(int x, int y);
  QColor cell_background(int column, int row);
  // The colour the cell's text is drawn in, and whether it is close to one.
  QColor cell_foreground(int column, int row);
  bool cell_has(int column, int row, QColor colour);
  // The longest run of this colour along one pixel row of the cell.
  int widest_run(int column, int row, QColor colour);
  // Every message box shown from now on is answered with `button` and recorded.
  void answer_boxes(QMessageBox::StandardButton button);
  // Runs the event loop until done() or the time is up.
  bool wait_for(const std::function<bool()>& done, int timeout_ms = 3000);

  SessionConfig config;
  std::filesystem::path directory;
  std::unique_ptr<SessionStore> store;
  std::unique_ptr<SessionSettings> settings;
  std::unique_ptr<QtPlatform> platform;
  std::unique_ptr<MainWindow> window_;
  SentBytes connection;
  std::vector<AnsweredBox> boxes;

 private:
  QTimer box_answerer_;
  QMessageBox::StandardButton answer_ = QMessageBox::Ok;
};

}  // namespace zelbar::testing
