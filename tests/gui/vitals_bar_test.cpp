// The vitals bar under the terminal and the room in the title, fed by a
// Telnet server on loopback that speaks GMCP.
#include <string>

#include "frontend/vitals_bar.h"
#include "net/loopback.h"
#include "window_fixture.h"

namespace zelbar::testing {
namespace {

std::string gmcp(const std::string& message) { return "\xff\xfa\xc9" + message + "\xff\xf0"; }

class GmcpWindow : public WindowFixture {
 protected:
  void connect_window() {
    config.HostName = "127.0.0.1";
    config.PortNumber = server.port();
    config.Protocol = kProtocolTelnet;
    ASSERT_TRUE(window().session().choose_backend());
    ASSERT_FALSE(window().open_connection());
    ASSERT_TRUE(server.accept_client());
    window().show_and_start();
    server.send("\xff\xfb\xc9");  // IAC WILL GMCP
  }
  VitalsBar& bar() { return *dynamic_cast<VitalsBar*>(window().findChild<QWidget*>("vitals")); }
  LoopbackListener server;
};

TEST_F(GmcpWindow, TheBarShowsTheVitalsTheServerSentBelowTheTerminal) {
  connect_window();
  int rows = window().session().terminal().rows();
  EXPECT_FALSE(bar().isVisible());
  server.send(gmcp(R"(Char.Vitals {"hp":85,"maxhp":100,"mana":60,"maxmana":80,"mp":110,"maxmp":120})"));
  ASSERT_TRUE(wait_for([this] { return bar().isVisible(); }));
  EXPECT_EQ(bar().accessibleDescription().toStdString(), "HP 85/100, Mana 60/80, Moves 110/120");
  // The terminal keeps its rows; the bar lies under them.
  EXPECT_TRUE(wait_for([&] { return window().height() == bar().geometry().bottom() + 1; }));
  EXPECT_EQ(window().session().terminal().rows(), rows);
  EXPECT_GE(bar().geometry().top(), rows * window().painter().cell_height());
  // Only what changed may come: the rest stays.
  server.send(gmcp(R"(Char.Vitals {"hp":40})"));
  EXPECT_TRUE(wait_for([this] { return bar().vitals() && bar().vitals()->hp == 40; }));
  EXPECT_EQ(bar().accessibleDescription().toStdString(), "HP 40/100, Mana 60/80, Moves 110/120");
  // The menu entry hides it.
  window().vitals_bar_toggle().setChecked(false);
  EXPECT_FALSE(bar().isVisible());
  EXPECT_EQ(bar().reserved_height(), 0);
}

TEST_F(GmcpWindow, TheRoomsNameLeadsTheTitle) {
  connect_window();
  server.send(gmcp(R"(Room.Info {"id":1,"name":"The West Gate of Bree"})"));
  EXPECT_TRUE(wait_for([this] {
    return window().windowTitle().toStdString() == "The West Gate of Bree - 127.0.0.1 - Zelbar";
  }));
  EXPECT_FALSE(bar().isVisible());
}

}  // namespace
}  // namespace zelbar::testing
