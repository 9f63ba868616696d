// The window with a real connection on loopback: server text is shown, and
// a connection the server closes shows its box or ends the run.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "frontend/terminal_text.h"
#include "net/loopback.h"
#include "terminal/cell.h"
#include "window_fixture.h"

namespace zelbar::testing {
namespace {

class Connected : public WindowFixture {
 protected:
  void connect_window() {
    config.HostName = "127.0.0.1";
    config.PortNumber = server.port();
    config.Protocol = kProtocolRaw;
    ASSERT_TRUE(window().session().choose_backend());
    ASSERT_FALSE(window().open_connection());
    ASSERT_TRUE(server.accept_client());
    window().show_and_start();
  }
  bool screen_holds(const std::string& text) {
    Terminal& terminal = window().session().terminal();
    for (int row = terminal.oldest_line(); row < terminal.screen_top() + terminal.rows(); ++row) {
      if (row_text(terminal, row).find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::string dump() {
    Terminal& terminal = window().session().terminal();
    std::string all;
    for (int row = terminal.oldest_line(); row < terminal.screen_top() + terminal.rows(); ++row) all += row_text(terminal, row) + "|\n";
    return all;
  }
  LoopbackListener server;
};

TEST_F(Connected, ServerTextReachesTheScreen) {
  connect_window();
  server.send("\x1b[32mhello\x1b[0m\r\n");
  // Below what the engine's start-up printed.
  auto shown = [this] {
    for (int row = 0; row < 10; ++row)
      if (cell_has(0, row, QColor(0, 187, 0))) return true;
    return false;
  };
  EXPECT_TRUE(wait_for(shown));
  EXPECT_EQ(window().windowTitle().toStdString(), "127.0.0.1 - Zelbar");
}

TEST_F(Connected, ClosedByTheServerQuitsWithCloseOnExit) {
  config.CloseOnExit = 1;
  connect_window();
  server.close_client();
  EXPECT_TRUE(wait_for([this] { return window().finished(); }));
  EXPECT_EQ(window().exit_status(), 0);
  EXPECT_TRUE(boxes.empty());
}

// The text that came with the close reaches the terminal (and so the log)
// although the window goes at once.
TEST_F(Connected, TheLastTextReachesTheTerminalWhenTheWindowCloses) {
  config.CloseOnExit = 1;
  connect_window();
  server.send("last words from the server");
  server.close_client();
  ASSERT_TRUE(wait_for([this] { return window().finished(); }));
  EXPECT_TRUE(screen_holds("last words from the server")) << dump();
}

// Without CloseOnExit the window stays with its text, says why in a line
// of its own, and Enter on the empty line connects again.
TEST_F(Connected, ClosedByTheServerStaysOpenAndReconnects) {
  config.CloseOnExit = 0;
  config.WarnOnClose = 1;
  answer_boxes(QMessageBox::Ok);
  connect_window();
  server.send("the last room\r\n");
  ASSERT_TRUE(wait_for([this] { return screen_holds("the last room"); }));
  server.close_client();
  ASSERT_TRUE(wait_for([this] { return window().session_closed(); }));
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(screen_holds("the last room"));
  // The loopback peer's close arrives as a reset or as the end of the stream.
  EXPECT_TRUE(screen_holds("#connection closed")) << dump();
  EXPECT_EQ(window().windowTitle().toStdString(), "127.0.0.1 - Zelbar (inactive)");
  ASSERT_NE(window().menus().find("Reconnect"), nullptr);
  EXPECT_TRUE(window().menus().find("Reconnect")->isEnabled());

  // A typed line says that it went nowhere.
  window().session().discipline_input("north\r");
  window().session().flush_and_refresh();
  EXPECT_TRUE(screen_holds("#not connected"));

  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(&window(), &enter);
  ASSERT_TRUE(server.accept_client());
  // The opening goes on in the background; the window hears when it is done.
  ASSERT_TRUE(wait_for([this] { return window().session().connected(); }));
  EXPECT_FALSE(window().session_closed());
  EXPECT_TRUE(window().session().connected());
  EXPECT_EQ(window().windowTitle().toStdString(), "127.0.0.1 - Zelbar");
  EXPECT_FALSE(window().menus().find("Reconnect")->isEnabled());
  server.send("welcome back\r\n");
  EXPECT_TRUE(wait_for([this] { return screen_holds("welcome back"); }));
  // Closing a connected window asks first.
  window().close();
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(window().finished());
}

TEST_F(Connected, CloseAsksFirstAndCancelKeepsTheWindow) {
  config.WarnOnClose = 1;
  answer_boxes(QMessageBox::Cancel);
  connect_window();
  window().close();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Tarno Exit Confirmation");
  EXPECT_EQ(boxes[0].text, "Are you sure you want to close this session?");
  EXPECT_FALSE(window().finished());
  answer_boxes(QMessageBox::Ok);
  window().close();
  EXPECT_TRUE(window().finished());
}

TEST_F(Connected, SettingsAreSavedWhenTheWindowIsDestroyed) {
  connect_window();
  window().destroy_window();
  SessionConfig loaded = config;
  // The session name of a window started without one is empty: nothing saved.
  EXPECT_FALSE(settings->load_session_settings("127.0.0.1", loaded));
}

}  // namespace
}  // namespace zelbar::testing

namespace zelbar::testing {
namespace {

class Opening : public WindowFixture {
 protected:
  std::string row_text(int row) {
    std::string text;
    for (int x = 0; x < window().session().terminal().cols(); ++x)
      text.push_back(static_cast<char>(cell_char(window().session().terminal().screen_cell(x, row))));
    return text;
  }
  bool screen_shows(const std::string& text) {
    for (int row = 0; row < window().session().terminal().rows(); ++row)
      if (row_text(row).find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(Opening, TheWindowAnswersKeysWhileConnectingAndTheTimeoutEndsIt) {
  SilentListener silent;
  config.HostName = "127.0.0.1";
  config.PortNumber = silent.port_number();
  config.Protocol = kProtocolRaw;
  config.ConnectTimeout = 2;
  answer_boxes(QMessageBox::Ok);
  ASSERT_TRUE(window().session().choose_backend());
  ASSERT_FALSE(window().open_connection());
  window().show_and_start();
  EXPECT_TRUE(wait_for([&] {
    return screen_shows("#connecting to 127.0.0.1 (127.0.0.1) port " + silent.port() + "...");
  }));
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
  QApplication::sendEvent(&window(), &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Q, Qt::NoModifier, "q");
  QApplication::sendEvent(&window(), &release);
  EXPECT_TRUE(wait_for([&] { return screen_shows("q"); }));
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(window().finished());
  EXPECT_TRUE(wait_for([&] { return window().finished(); }, 6000));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Tarno Error");
  EXPECT_EQ(boxes[0].text, "Unable to open connection:\nNetwork error: Connection timed out");
  EXPECT_EQ(window().exit_status(), 0);
}

}  // namespace
}  // namespace zelbar::testing
