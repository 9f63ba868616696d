// The window with a real connection on loopback: server text is shown, and
// a connection the server closes shows its box or ends the run.
#include "net/loopback.h"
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
  EXPECT_EQ(window().windowTitle().toStdString(), "127.0.0.1 - Zelbar (Tarno)");
}

TEST_F(Connected, ClosedByTheServerQuitsWithCloseOnExit) {
  config.CloseOnExit = 1;
  connect_window();
  server.close_client();
  EXPECT_TRUE(wait_for([this] { return window().finished(); }));
  EXPECT_EQ(window().exit_status(), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Connected, ClosedByTheServerShowsTheBoxWithoutCloseOnExit) {
  config.CloseOnExit = 0;
  config.WarnOnClose = 1;
  answer_boxes(QMessageBox::Ok);
  connect_window();
  server.close_client();
  EXPECT_TRUE(wait_for([this] { return window().session_closed(); }));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Tarno");
  EXPECT_EQ(boxes[0].text, "Connection closed by remote host");
  EXPECT_EQ(window().windowTitle().toStdString(), "Tarno (inactive)");
  EXPECT_FALSE(window().finished());
  // Closing now asks nothing.
  window().close();
  EXPECT_TRUE(window().finished());
  EXPECT_EQ(boxes.size(), 1u);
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
