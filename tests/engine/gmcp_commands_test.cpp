// "#gmcp", "#mssp" and "#gmcpaction" on a client whose GMCP messages are
// fed in directly, as the connection layer hands them on.
#include <gtest/gtest.h>

#include "support/client_fixture.h"

namespace zelbar::testing {
namespace {

class GmcpCommands : public ClientFixture {
 protected:
  GmcpCommands() { engine().options().set(kOptionInfo, false); }
  void gmcp(std::string_view name, std::string_view body) { client->gmcp().receive(name, body); }
  std::string shown() {
    client->flush_screen();
    return screen();
  }
};

TEST_F(GmcpCommands, ListingShowsTheLastBodyOfEachMessage) {
  type("#gmcp");
  EXPECT_EQ(shown(), "#no GMCP messages.\r\n");
  gmcp("Char.Vitals", R"({"hp":1})");
  gmcp("Room.Info", R"({"name":"Caf\u00e9"})");
  gmcp("char.vitals", R"({"hp":2})");
  gmcp("Core.Ping", "");
  type("#gmcp");
  EXPECT_EQ(shown(), "#gmcp char.vitals {\"hp\":2}\r\n#gmcp Core.Ping\r\n#gmcp Room.Info {\"name\":\"Caf\\u00e9\"}\r\n");
}

// A hostile or careless server's vitals: a number beyond int's range (or
// not a number) keeps the value the bar had, a fraction is cut off.
TEST_F(GmcpCommands, VitalsBeyondIntKeepTheOldValue) {
  gmcp("Char.Vitals", R"({"hp":50,"maxhp":100,"mana":7})");
  gmcp("Char.Vitals", R"({"hp":1e30,"maxhp":-9223372036854775809,"mana":"many","mp":12.9})");
  ASSERT_TRUE(client->gmcp().vitals().has_value());
  const GmcpVitals v = *client->gmcp().vitals();
  EXPECT_EQ(v.hp, 50);
  EXPECT_EQ(v.maxhp, 100);
  EXPECT_EQ(v.mana, 7);
  EXPECT_EQ(v.mp, 12);
}

TEST_F(GmcpCommands, SendingChecksTheJsonAndConvertsLatin1ToUtf8) {
  // The recording connection carries no GMCP.
  type("#gmcp Core.Ping");
  EXPECT_EQ(shown(), "#gmcp: the server does not speak GMCP.\r\n");
  type("#gmcp Comm.Channel.Say {\"text\":");
  EXPECT_EQ(shown(), "#gmcp: the body is not valid JSON.\r\n");
  type("#gmcp Comm.Channel.Say {\"text\":\"caf\xe9\"}");
  EXPECT_EQ(connection.gmcp_sent, "Core.Ping \nComm.Channel.Say {\"text\":\"caf\xc3\xa9\"}\n");
}

TEST_F(GmcpCommands, ActionsRunOnTheirMessageWithBodyAndName) {
  type("#gmcpaction >hp Char.Vitals=#print (gmcp \"Char.Vitals.hp\" + 1)");
  type("#gmcpaction >name Char.Vitals=#print name $1");
  type("#gmcpaction >pkg room=#print room $0");
  type("#gmcpaction >-off Char.Vitals=#print never");
  type("#gmcpaction %re ^Comm\\.Channel\\.=#print talk");
  shown();
  gmcp("char.VITALS", R"({"hp":85})");
  gmcp("Room.Info", "{\"name\":\"Caf\xc3\xa9\"}");
  gmcp("Roomy.Info", "{}");
  gmcp("Comm.Channel.Text", "{}");
  EXPECT_EQ(shown(), "86\r\nname char.VITALS\r\nroom {\"name\":\"Caf\xe9\"}\r\ntalk\r\n");
  type("#gmcpaction +off");
  type("#gmcpaction <hp");
  type("#gmcpaction <name");
  shown();
  gmcp("Char.Vitals", R"({"hp":3})");
  EXPECT_EQ(shown(), "never\r\n");
  type("#gmcpaction");
  EXPECT_EQ(shown(),
            "#the following gmcpactions are defined:\r\n#gmcpaction >+pkg room=#print room $0\r\n"
            "#gmcpaction >+off Char.Vitals=#print never\r\n#gmcpaction %+re ^Comm\\.Channel\\.=#print talk\r\n");
  type("#gmcpaction Char.Vitals=x");
  EXPECT_EQ(shown(), "#anonymous gmcpactions not supported.#please use labelled gmcpactions.\r\n");
}

// Once the server reports rooms, typed walks are sent but not mapped; its
// moves are, and "#map WALK" by hand still is.
TEST_F(GmcpCommands, TheAutomapFollowsTheServersMoves) {
  type("#option +speedwalk");
  type("n");
  gmcp("Room.Info", "{}");
  type("e");
  for (const char* dir : {"south", "U", "northeast", "x"}) gmcp("Event.Moved", std::string("{\"dir\":\"") + dir + "\"}");
  type("#map 2w");
  shown();
  type("#map");
  EXPECT_EQ(shown(), "#map: nsu2w\r\n");
  EXPECT_EQ(sent(), "n\ne\n");
}

// The new rows sit where no abbreviation that worked before changes meaning.
TEST_F(GmcpCommands, AbbreviationsReachTheNewCommandsAndKeepTheOldOnes) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  for (const Case& c : {Case{"#g", "#no GMCP messages.\r\n"}, Case{"#gmcpa", "#no gmcpactions are defined.\r\n"},
                        Case{"#ms", "#no MSSP variables.\r\n"}, Case{"#m", "#map empty\r\n"}}) {
    type(c.typed);
    EXPECT_EQ(shown().substr(0, std::string(c.shown).size()), c.shown) << c.typed;
  }
}

// A server that reports rooms but not moves: the exit that led to the new
// room is the step; a room no exit led to (a recall, a refused move) is none.
TEST_F(GmcpCommands, WithoutMoveEventsTheRoomsExitsGiveTheStep) {
  gmcp("Room.Info", R"({"id":1,"exits":{"east":2,"north":5}})");
  gmcp("Room.Info", R"({"id":2,"exits":{"west":1,"down":9}})");
  gmcp("Room.Info", R"({"id":2,"exits":{"west":1,"down":9}})");
  gmcp("Room.Info", R"({"id":7,"exits":{"up":2}})");
  gmcp("Room.Info", R"({"id":2,"exits":{"west":1}})");
  type("#map");
  EXPECT_EQ(shown(), "#map: eu\r\n");
}

TEST_F(GmcpCommands, MsspListsTheServersVariables) {
  type("#mssp");
  EXPECT_EQ(shown(), "#no MSSP variables.\r\n");
  client->gmcp().set_mssp({{"NAME", "Practice"}, {"CHARSET", "ASCII"}, {"CHARSET", "UTF-8"}});
  type("#mssp");
  EXPECT_EQ(shown(), "#mssp NAME Practice\r\n#mssp CHARSET ASCII\r\n#mssp CHARSET UTF-8\r\n");
}

}  // namespace
}  // namespace zelbar::testing
