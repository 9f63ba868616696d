// zelbar-cli against the practice world: a player logs in, walks, talks
// and quits; the world's log shows what it received.
#include <gtest/gtest.h>

#include "processes.h"

namespace zelbar::testing {
namespace {

TEST(PracticeWorld, LoginWalkSayAndQuit) {
  ScratchDir dir;
  PracticeWorld world(dir);
  ASSERT_NE(world.port(), 0) << "the practice world did not start";
  CliRun run = run_cli(dir, {"127.0.0.1", std::to_string(world.port())},
                       "frodo\nsecret\nlook\nsay hello there\neast\nn\nquit\n");
  EXPECT_EQ(run.status, 0) << run.err;
  const char* shown[] = {"Welcome to the Practice Lands!", "Welcome, Frodo.\r\n",
                         "\x1b[1;36mThe West Gate of Bree\x1b[0m\r\n", "You say 'hello there'\r\n",
                         "The Great East Road", "Alas, you cannot go that way...\r\n", "> Goodbye.\r\n"};
  std::size_t at = 0;
  for (const char* text : shown) {
    std::size_t found = run.out.find(text, at);
    EXPECT_NE(found, std::string::npos) << "missing, in order: " << text << "\n" << run.out;
    if (found != std::string::npos) at = found;
  }
  // The prompt is shown without the go-ahead that followed it.
  EXPECT_EQ(run.out.find('\xff'), std::string::npos);
  ASSERT_TRUE(world.wait_for_log("\"disconnect\""));
  std::string log = world.log();
  EXPECT_NE(log.find(R"({"event": "login", "name": "Frodo"})"), std::string::npos) << log;
  EXPECT_NE(log.find(R"({"event": "password", "length": 6})"), std::string::npos) << log;
  EXPECT_NE(log.find(R"({"event": "line", "text": "look"}
{"event": "line", "text": "say hello there"}
{"event": "line", "text": "east"}
{"event": "line", "text": "n"}
{"event": "line", "text": "quit"})"),
            std::string::npos)
      << log;
}

TEST(PracticeWorld, TerminalTypeAndWindowSizeAreNegotiated) {
  ScratchDir dir;
  PracticeWorld world(dir);
  ASSERT_NE(world.port(), 0);
  CliRun run = run_cli(dir, {"--screen", "100x30", "127.0.0.1", std::to_string(world.port())}, "bilbo\npw\nquit\n");
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(world.wait_for_log("\"disconnect\""));
  ASSERT_TRUE(world.wait_for_log("\"naws\""));
  std::string log = world.log();
  EXPECT_NE(log.find(R"({"event": "ttype", "value": "XTERM"})"), std::string::npos) << log;
  EXPECT_NE(log.find(R"({"event": "naws", "columns": 100, "rows": 30})"), std::string::npos) << log;
}

TEST(PracticeWorld, RemoteEditingMessageIsTakenOutOfTheText) {
  ScratchDir dir;
  PracticeWorld world(dir);
  ASSERT_NE(world.port(), 0);
  // The input arrives all at once: "quit" waits a moment in a delayed label so
  // that the cancellation, sent when the offer arrives, reaches the world first.
  CliRun run = run_cli(dir, {"127.0.0.1", std::to_string(world.port())},
                       "sam\npw\nview\nedit\nsay done\n#in q (2) quit\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("You say 'done'"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("~$#E"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("No notices today"), std::string::npos) << run.out;
  // The body is not shown as text; with no editor to start, the session is
  // cancelled at once and the server hears so.
  EXPECT_EQ(run.out.find("hello"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("#cancelled session My note (42)"), std::string::npos) << run.out;
  ASSERT_TRUE(world.wait_for_log("\"disconnect\""));
  EXPECT_NE(world.log().find(R"({"event": "edit-cancel", "key": 42})"), std::string::npos) << world.log();
}

// The world speaks GMCP: scripts see its vitals, and the automap follows the
// moves it reports, so a refused "north" is no step.
TEST(PracticeWorld, GmcpFeedsScriptsAndTheAutomap) {
  ScratchDir dir;
  PracticeWorld world(dir);
  ASSERT_NE(world.port(), 0);
  CliRun run = run_cli(dir, {"--defs", "", "127.0.0.1", std::to_string(world.port())},
                       "merry\npw\n#option +speedwalk\n"
                       "#gmcpaction >name Char.Vitals=#print vitals hp $1\n"
                       "#gmcpaction >hp Char.Vitals=#print (gmcp \"Char.Vitals.hp\")\n"
                       // Typed once the world has logged the player in.
                       "#in e (1) e\n#in n (2) n\n#in p (2) #gmcp core.supports.add [\"Extra 1\"]\n#in v (3) #print (gmcp \"char.vitals.maxhp\" - 1)\n"
                       "#in m (3) #map\n#in q (4) quit\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // The trigger runs on every Char.Vitals: at login and after each command.
  EXPECT_NE(run.out.find("vitals hp Char.Vitals\r\n85\r\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Alas, you cannot go that way..."), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("#map: e\r\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("]\r\n99\r\n"), std::string::npos) << run.out;
  ASSERT_TRUE(world.wait_for_log("\"disconnect\""));
  EXPECT_NE(world.log().find(R"({"event": "line", "text": "n"})"), std::string::npos) << world.log();
  // "#gmcp" sends a message of the player's own.
  EXPECT_NE(world.log().find(R"({"event": "gmcp", "message": "core.supports.add", "data": ["Extra 1"]})"),
            std::string::npos)
      << world.log();
}

}  // namespace
}  // namespace zelbar::testing
