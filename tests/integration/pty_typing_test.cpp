// zelbar-cli on a terminal: keys go through the line discipline, with
// their edits, and the practice world receives the finished lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include "processes.h"
#include "pty_session.h"

namespace zelbar::testing {
namespace {

const std::string kLeft = "\x1b[D";
const std::string kHome = "\x1b[1~";
const std::string kEnd = "\x1b[4~";

// One write per key, as a terminal delivers typing.
void type_keys(PtySession& cli, const std::vector<std::string>& keys) {
  for (const std::string& k : keys) cli.type(k);
}

TEST(PtyTyping, EditedLinesReachTheWorldAsFinished) {
  ScratchDir dir;
  PracticeWorld world(dir);
  ASSERT_NE(world.port(), 0) << "the practice world did not start";
  PtySession cli({ZELBAR_CLI, "--defs", "", "127.0.0.1", std::to_string(world.port())},
                 {"XDG_CONFIG_HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.path()}, dir.file("cli.err"));
  ASSERT_TRUE(cli.started());
  termios cooked = cli.settings();
  ASSERT_TRUE(cooked.c_lflag & ICANON);

  ASSERT_TRUE(cli.wait_for("By what name do you wish to be known? ")) << cli.output();
  EXPECT_FALSE(cli.settings().c_lflag & (ICANON | ECHO)) << "the terminal is in raw mode";
  type_keys(cli, {"f", "r", "d", kLeft, "o", kEnd, "o", "\r"});
  ASSERT_TRUE(cli.wait_for("Password: ")) << cli.output();
  // The server echoes now: the keys go out as typed, and nothing is shown.
  type_keys(cli, {"s", "e", "c", "r", "e", "t", "\r"});
  ASSERT_TRUE(cli.wait_for("Welcome, Frodo.")) << cli.output();
  EXPECT_EQ(cli.output().find("secret"), std::string::npos);
  ASSERT_TRUE(cli.wait_for("> "));

  type_keys(cli, {"s", "a", "y", " ", "h", "e", "l", "o", kLeft, "l", kEnd, " ", "w", "o", "r", "l", "d", "\r"});
  ASSERT_TRUE(cli.wait_for("You say 'hello world'")) << cli.output();
  type_keys(cli, {"a", "y", " ", "h", "i", kHome, "s", "\r"});
  ASSERT_TRUE(cli.wait_for("You say 'hi'")) << cli.output();
  // Several keys in one read, sequences among them.
  cli.type("lokk\x7f\x7f" "ok" + kLeft + "\x1b[C\r");
  ASSERT_TRUE(cli.wait_for("The West Gate of Bree")) << cli.output();
  // A keypad key walks: the default binding sends its direction.
  cli.type("\x1bOv");
  ASSERT_TRUE(cli.wait_for("The Great East Road")) << cli.output();
  type_keys(cli, {"q", "u", "i", "t", "\r"});
  EXPECT_EQ(cli.wait_exit(10000), 0) << cli.output();

  termios after = cli.settings();
  EXPECT_EQ(after.c_lflag, cooked.c_lflag) << "the terminal is given back as it was";
  EXPECT_EQ(after.c_iflag, cooked.c_iflag);

  ASSERT_TRUE(world.wait_for_log("\"disconnect\""));
  std::string log = world.log();
  EXPECT_NE(log.find(R"({"event": "login", "name": "Frodo"})"), std::string::npos) << log;
  EXPECT_NE(log.find(R"({"event": "password", "length": 6})"), std::string::npos) << log;
  EXPECT_NE(log.find(R"({"event": "line", "text": "say hello world"}
{"event": "line", "text": "say hi"}
{"event": "line", "text": "look"}
{"event": "line", "text": "e"}
{"event": "line", "text": "quit"})"),
            std::string::npos)
      << log;
}

TEST(PtyTyping, ATerminationSignalGivesTheTerminalBack) {
  ScratchDir dir;
  PtySession cli({ZELBAR_CLI, "--defs", ""}, {"XDG_CONFIG_HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.path()},
                 dir.file("cli.err"));
  ASSERT_TRUE(cli.started());
  termios cooked = cli.settings();
  // Keys typed before the program takes the terminal would be cooked.
  for (int waited = 0; waited < 5000 && (cli.settings().c_lflag & ICANON); waited += 10) usleep(10000);
  type_keys(cli, {"#", "o", "p", "t", "i", "o", "n", "\r"});
  ASSERT_TRUE(cli.wait_for("#option -exit")) << cli.output();
  EXPECT_FALSE(cli.settings().c_lflag & ICANON);
  cli.terminate();
  EXPECT_EQ(cli.wait_exit(10000), 0) << cli.output();
  EXPECT_EQ(cli.settings().c_lflag, cooked.c_lflag);
}

}  // namespace
}  // namespace zelbar::testing
