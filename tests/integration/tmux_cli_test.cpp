// zelbar-cli in a real terminal (tmux) against scripted servers: what the
// pane shows while a wrapped line is edited, the window size the server is
// told, the logs beside the pane, the locale's encoding, and how it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <thread>

#include "../net/loopback.h"
#include "processes.h"
#include "tmux_pane.h"

namespace zelbar::testing {
namespace {

class TmuxCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxPane::available()) GTEST_SKIP() << "tmux is not installed";
  }
  // With an output_path, standard output goes to that file (the keys still
  // come from the pane's terminal).
  void start(int columns = 80, int rows = 24, std::vector<std::string> extra_args = {},
             const std::string& output_path = "") {
    std::vector<std::string> argv = {ZELBAR_CLI, "--defs", ""};
    argv.insert(argv.end(), extra_args.begin(), extra_args.end());
    argv.push_back("127.0.0.1");
    argv.push_back(std::to_string(server.port()));
    if (!output_path.empty()) argv = {"sh", "-c", "exec " + shell_words(argv) + " > " + shell_words({output_path})};
    pane = std::make_unique<TmuxPane>(
        argv, std::vector<std::string>{"XDG_CONFIG_HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.path(), "LC_ALL=C.UTF-8"},
        columns, rows, dir.file("status"), dir.file("tmux.sock"));
    ASSERT_TRUE(pane->started());
  }
  // The exit status the pane's shell wrote, or "" while the program runs.
  std::string exit_status(int timeout_ms = 10000) {
    for (int waited = 0; waited < timeout_ms; waited += 50) {
      std::string status = read_file(dir.file("status"));
      if (!status.empty()) return status;
      usleep(50000);
    }
    return "";
  }
  // The row where the pane shows text first, or -1.
  int row_of(const std::string& text) {
    std::vector<std::string> rows = pane->rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].rfind(text, 0) == 0) return static_cast<int>(i);
    return -1;
  }

  // Members are destroyed in reverse order: the pane goes first, while the directory with its
  // socket and status file still exists.
  ScratchDir dir;
  LoopbackListener server;
  std::unique_ptr<TmuxPane> pane;
};

// Only lower-case letters come out, so a capital Q or X typed into the line stands out from them.
std::string letters(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text.push_back(static_cast<char>('a' + i % 26));
  return text;
}

// The text a movie shows when replayed: "prompt" pieces as they are,
// "line" pieces with their line end, the pauses left out.
std::string movie_text(const std::string& movie) {
  std::string text;
  std::istringstream lines(movie);
  for (std::string line; std::getline(lines, line);) {
    // The offsets 7 and 5 are the lengths of "prompt " and "line "; a "prompt > " followed by
    // "line Exits: east." gives "> Exits: east.\n".
    if (line.rfind("prompt ", 0) == 0) text += line.substr(7);
    if (line.rfind("line ", 0) == 0) text += line.substr(5) + "\n";
  }
  return text;
}

// Returns all that arrived in this call, even past the text, and on a timeout whatever came so
// far, so a failed expectation can print it.
std::string receive_until(LoopbackListener& server, const std::string& text, int timeout_ms = 10000) {
  std::string received;
  for (int waited = 0; waited < timeout_ms && received.find(text) == std::string::npos; waited += 100)
    received += server.receive(100);
  return received;
}

// The server offers CHARSET and asks for UTF-8; returns what the client
// answered last (its ACCEPTED).
std::string agree_on_utf8(LoopbackListener& server) {
  server.send("\xff\xfb\x2a");  // IAC WILL CHARSET
  receive_until(server, "\xff\xfd\x2a");
  server.send("\xff\xfa\x2a\x01;UTF-8\xff\xf0");
  return receive_until(server, "UTF-8\xff\xf0");
}

TEST_F(TmuxCliTest, AWrappedLineEditedInTheMiddleShowsWhatIsSent) {
  // The line is 4 + 83 = 87 characters and the Q goes in at index 77. After the two cells of the
  // prompt that is column 79, the last of an 80-column row; the whole takes 90 cells, 80 on one
  // row and 10 on the next.
  const std::string typed = "say " + letters(83);
  const std::string sent = typed.substr(0, typed.size() - 10) + "Q" + typed.substr(typed.size() - 10);
  std::string received;
  std::thread script([&] {
    if (!server.accept_client()) return;
    server.send("Welcome.\r\n> ");
    received = receive_until(server, sent + "\n");
    server.close_client();
  });
  start();
  ASSERT_TRUE(pane->wait_for(">")) << pane->screen();
  pane->type(typed);
  pane->keys(std::vector<std::string>(10, "Left"));
  pane->type("Q");
  ASSERT_TRUE(pane->wait_for("Q")) << pane->screen();
  int row = row_of("> say");
  ASSERT_GE(row, 0) << pane->screen();
  auto shown = [&] { return pane->rows()[row] + pane->rows()[row + 1]; };
  EXPECT_EQ(shown(), "> " + sent) << pane->screen();
  // The Q takes the last cell of the row: the cursor after it starts the next.
  EXPECT_EQ(pane->cursor(), std::make_pair(0, row + 1)) << "the cursor after the Q";

  pane->keys({"C-a"});
  // Moving the cursor brings no new text to wait for, so its position is polled, for up to five
  // seconds. Column 2 is the first cell after the prompt.
  for (int waited = 0; waited < 5000 && pane->cursor() != std::make_pair(2, row); waited += 50) usleep(50000);
  EXPECT_EQ(pane->cursor(), std::make_pair(2, row)) << pane->screen();
  EXPECT_EQ(shown(), "> " + sent) << "no stale copy\n" << pane->screen();
  // A redraw that counted one row too many would leave text here.
  EXPECT_EQ(pane->rows()[row + 2], "");

  pane->keys({"Enter"});
  script.join();
  EXPECT_NE(received.find(sent + "\n"), std::string::npos) << received;
  ASSERT_TRUE(pane->wait_for("#connection closed by the server.")) << pane->screen();
  EXPECT_EQ(shown(), "> " + sent) << pane->screen();
  EXPECT_EQ(exit_status(), "0\n");
}

TEST_F(TmuxCliTest, AResizedWindowReachesTheServerAndLongerLinesEditOnOneRow) {
  // The sizes are 16-bit numbers, high byte first: 0x50 by 0x18 is 80 by 24, 0x64 by 0x1e is 100
  // by 30. The length 9 is given because of the zero bytes.
  const std::string naws_80x24("\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0", 9);
  const std::string naws_100x30("\xff\xfa\x1f\x00\x64\x00\x1e\xff\xf0", 9);
  const std::string typed = letters(90);
  const std::string edited = typed.substr(0, 85) + "X" + typed.substr(85);
  std::atomic<bool> told_first{false};
  std::string first, second;
  std::thread script([&] {
    if (!server.accept_client()) return;
    server.send("\xff\xfd\x1f> ");  // DO NAWS
    // This returns once the first size is in, so a report sent after the resize lands in the
    // second string.
    first = receive_until(server, naws_80x24);
    told_first = true;
    second = receive_until(server, edited + "\n");
    server.close_client();
  });
  start(80, 24);
  // Resizing before the first report could mean that 80x24 is never sent.
  for (int i = 0; i < 100 && !told_first; ++i) usleep(50000);
  pane->resize(100, 30);
  ASSERT_TRUE(pane->wait_for(">")) << pane->screen();
  pane->type(typed);
  pane->keys(std::vector<std::string>(5, "Left"));
  pane->type("X");
  // Prompt and line take 2 + 91 = 93 cells, too many for the old width but not for the new one.
  // The line end in the search shows that the row stops there.
  EXPECT_TRUE(pane->wait_for("> " + edited + "\n")) << "one row of 100 holds the line\n" << pane->screen();
  pane->keys({"Enter"});
  script.join();
  EXPECT_NE(first.find(naws_80x24), std::string::npos) << "the size at the start";
  EXPECT_NE(second.find(naws_100x30), std::string::npos) << "the size after the change";
  EXPECT_NE(second.find(edited + "\n"), std::string::npos) << second;
  EXPECT_EQ(exit_status(), "0\n");
}

TEST_F(TmuxCliTest, CaptureAndMovieHoldWhatThePaneShowed) {
  std::thread script([&] {
    if (!server.accept_client()) return;
    server.send("> ");
    // "ready" is typed after the three # commands, so the gag and both logs are in place before
    // the server sends the text they are tested on.
    receive_until(server, "ready\n");
    server.send("\x1b[1;32mThe West Gate\x1b[0m\r\nA stout gate.\r\npsst secret\r\nExits: east.\r\n> ");
    receive_until(server, "done\n");
    server.close_client();
  });
  start();
  ASSERT_TRUE(pane->wait_for(">")) << pane->screen();
  for (const std::string& line : {std::string("#action >gag ^psst={}"), "#capture " + dir.file("cap.txt"),
                                  "#movie " + dir.file("mov.txt"), std::string("ready")}) {
    pane->type(line);
    pane->keys({"Enter"});
  }
  ASSERT_TRUE(pane->wait_for("Exits: east.")) << pane->screen();
  // "done" makes the server close, so it comes last: the bare #capture and #movie are typed while
  // the connection is still up.
  for (const char* line : {"#capture", "#movie", "done"}) {
    pane->type(line);
    pane->keys({"Enter"});
  }
  script.join();
  EXPECT_EQ(exit_status(), "0\n");
  const std::string screen = pane->screen();
  const std::string capture = read_file(dir.file("cap.txt"));
  const std::string movie = movie_text(read_file(dir.file("mov.txt")));
  for (const char* line : {"The West Gate", "A stout gate.", "Exits: east."}) {
    EXPECT_NE(screen.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << screen;
    EXPECT_NE(capture.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << capture;
    EXPECT_NE(movie.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << movie;
  }
  EXPECT_EQ(screen.find("psst secret"), std::string::npos) << screen;
  EXPECT_EQ(capture.find("psst secret"), std::string::npos) << capture;
  EXPECT_EQ(movie.find("psst secret"), std::string::npos) << movie;
  EXPECT_EQ(capture.find('\x1b'), std::string::npos) << "the text, not the colour codes";
}

TEST_F(TmuxCliTest, LatinOneTextShowsAndIsTypedInTheLocalesEncoding) {
  std::string received;
  std::thread script([&] {
    if (!server.accept_client()) return;
    server.send("caf\xe9 au lait\r\n> ");
    // The terminal sends each é as two bytes and the server must get the single byte 0xe9;
    // unconverted input would let this wait run out.
    received = receive_until(server, "\xe9t\xe9\n");
    server.close_client();
  });
  start();
  ASSERT_TRUE(pane->wait_for("caf\xc3\xa9 au lait")) << pane->screen();
  pane->type("\xc3\xa9t\xc3\xa9");  // "été" as the terminal sends it
  ASSERT_TRUE(pane->wait_for("> \xc3\xa9t\xc3\xa9")) << pane->screen();
  pane->keys({"Enter"});
  script.join();
  EXPECT_NE(received.find("\xe9t\xe9\n"), std::string::npos) << received;
  EXPECT_EQ(exit_status(), "0\n");
}

// A session that Telnet CHARSET turns to UTF-8 on the way is shown and typed
// as it is: converting its bytes as 8-bit text showed "cafÃ©".
TEST_F(TmuxCliTest, AUtf8SessionAgreedOnTheWayIsShownAndTypedUnconverted) {
  std::string received;
  std::thread script([&] {
    if (!server.accept_client()) return;
    received = agree_on_utf8(server);
    server.send("caf\xc3\xa9 \xe2\x9c\x93\r\n> ");
    received = receive_until(server, "\xc3\xa9t\xc3\xa9\n");
    server.close_client();
  });
  start();
  ASSERT_TRUE(pane->wait_for("caf\xc3\xa9 \xe2\x9c\x93")) << pane->screen();
  pane->type("\xc3\xa9t\xc3\xa9");
  ASSERT_TRUE(pane->wait_for("> \xc3\xa9t\xc3\xa9")) << pane->screen();
  pane->keys({"Enter"});
  script.join();
  EXPECT_NE(received.find("\xc3\xa9t\xc3\xa9\n"), std::string::npos) << received;
  EXPECT_EQ(exit_status(), "0\n");
}

// Keys typed at a terminal echo in the typed text's colour (a soft yellow
// unless the session says otherwise); the server's bold green goes on after
// them.
TEST_F(TmuxCliTest, TypedTextShowsInItsOwnColourAndTheServersGoesOn) {
  std::string received;
  std::atomic<bool> prompted{false};
  std::thread script([&] {
    if (!server.accept_client()) return;
    server.send("\x1b[1;32mHP: ");
    prompted = true;
    received = receive_until(server, "look\n");
    server.send("ok\r\nYou see.\r\n");
    server.receive(200);
    server.close_client();
  });
  start(40, 5, {"--screen", "40x5", "--screen-sgr"}, dir.file("screen.txt"));
  for (int i = 0; i < 200 && !prompted; ++i) usleep(50000);
  usleep(300000);  // the prompt reaches the screen before the keys
  pane->type("look");
  pane->keys({"Enter"});
  script.join();
  EXPECT_EQ(exit_status(), "0\n");
  EXPECT_EQ(read_file(dir.file("screen.txt")),
            "\x1b[0m\x1b[0;1;32mHP: \x1b[0;38;2;240;230;140mlook\n"
            "\x1b[0m\x1b[0;1;32mok\n"
            "\x1b[0m\x1b[0;1;32mYou see.\n"
            "\x1b[0m\x1b[0;1;32m#connection closed by the server.\n"
            "\x1b[0m\n");
}

// In a UTF-8 session the input line moves and erases over wide characters
// by their two cells, on the real terminal as well as in the line.
TEST_F(TmuxCliTest, EditingOverWideCharactersKeepsThePaneAndTheLineTogether) {
  std::string received;
  std::thread script([&] {
    if (!server.accept_client()) return;
    received = agree_on_utf8(server);
    server.send("> ");
    received = receive_until(server, "ok\n");
    server.close_client();
  });
  start();
  ASSERT_TRUE(pane->wait_for(">")) << pane->screen();
  pane->type("say \xe5\x9c\xb0\xe5\x9b\xb3 ok");  // "say 地図 ok"
  ASSERT_TRUE(pane->wait_for("> say \xe5\x9c\xb0\xe5\x9b\xb3 ok")) << pane->screen();
  pane->keys({"Left", "Left", "Left", "BSpace"});
  ASSERT_TRUE(pane->wait_for("> say \xe5\x9c\xb0 ok")) << pane->screen();
  EXPECT_EQ(pane->cursor().first, 8) << pane->screen();  // after "> say " and the two cells of 地
  pane->type("\xe6\xbc\xa2");  // 漢 typed before " ok"
  ASSERT_TRUE(pane->wait_for("> say \xe5\x9c\xb0\xe6\xbc\xa2 ok")) << pane->screen();
  EXPECT_EQ(pane->cursor().first, 10) << pane->screen();
  pane->keys({"Enter"});
  script.join();
  EXPECT_NE(received.find("say \xe5\x9c\xb0\xe6\xbc\xa2 ok\n"), std::string::npos) << received;
  EXPECT_EQ(exit_status(), "0\n");
}

TEST_F(TmuxCliTest, AResetAfterTheConnectionWasUpEndsLikeACloseAndFlushesTheLogs) {
  std::atomic<bool> capturing{false};
  std::thread script([&] {
    if (!server.accept_client()) return;
    server.send("hello\r\n");
    // "last words" must not be sent before the capture runs, or the file would miss it; the wait
    // gives up after ten seconds.
    for (int i = 0; i < 200 && !capturing; ++i) usleep(50000);
    server.send("last words\r\n");
    // A reset can discard data the client has not read yet, so it gets time to take the words in.
    usleep(200000);
    server.reset_client();
  });
  start();
  ASSERT_TRUE(pane->wait_for("hello")) << pane->screen();
  pane->type("#capture " + dir.file("cap.txt"));
  pane->keys({"Enter"});
  ASSERT_TRUE(pane->wait_for("active")) << pane->screen();
  capturing = true;
  script.join();
  ASSERT_TRUE(pane->wait_for("#connection closed: reset by peer.")) << pane->screen();
  EXPECT_EQ(exit_status(), "0\n");
  // The closing message must directly follow the last server line, so the capture has to last
  // until after the reset was noticed.
  EXPECT_NE(read_file(dir.file("cap.txt")).find("last words\n#connection closed: reset by peer.\n"), std::string::npos)
      << read_file(dir.file("cap.txt"));
}

// Server text that arrives while a wrapped line is being edited takes the
// line off the screen and puts it back whole, the cursor where it was.
TEST_F(TmuxCliTest, ServerTextDuringAWrappedEditLeavesTheLineWhole) {
  const std::string typed = letters(100);
  std::atomic<bool> typed_in{false};
  std::string received;
  std::thread script([&] {
    if (!server.accept_client()) return;
    server.send("> ");
    for (int i = 0; i < 200 && !typed_in; ++i) usleep(50000);
    server.send("\r\nA shout rings out.\r\n> ");
    // The X in the middle has letters after it, so only the second X, typed at the end, matches
    // with a line end.
    received = receive_until(server, "X\n");
    server.close_client();
  });
  start(40, 24);
  ASSERT_TRUE(pane->wait_for(">")) << pane->screen();
  pane->type(typed);
  pane->keys(std::vector<std::string>(30, "Left"));
  // At 40 columns the prompt and 100 letters fill rows of 40, 40 and 22 cells; the last 22 letters
  // are the whole third row, so finding them means the line is fully drawn.
  ASSERT_TRUE(pane->wait_for(typed.substr(typed.size() - 22))) << pane->screen();
  typed_in = true;
  ASSERT_TRUE(pane->wait_for("A shout rings out.")) << pane->screen();
  // The shout can show before the prompt and line are back below it; the pause lets the redraw
  // finish before the next key.
  usleep(200000);
  pane->type("X");
  // Thirty steps left from the end of 100 letters is index 70; the X landing there shows that the
  // server's text did not move the editing position.
  const std::string edited = typed.substr(0, 70) + "X" + typed.substr(70);
  pane->keys({"End", "X", "Enter"});
  script.join();
  EXPECT_NE(received.find(edited + "X\n"), std::string::npos) << received;
  // The topmost match is taken, so a stale copy left above the shout would be the one compared,
  // and would fail.
  const int row = row_of("> " + typed.substr(0, 10));
  ASSERT_GE(row, 0) << pane->screen();
  const std::vector<std::string> rows = pane->rows();
  std::string shown;
  // The rows are joined until an empty one or the client's own "#" message.
  for (int r = row; r < static_cast<int>(rows.size()) && !rows[r].empty() && rows[r][0] != '#'; ++r) shown += rows[r];
  // The 3 stands for the two cells of the prompt and the final X.
  EXPECT_EQ(shown.substr(0, edited.size() + 3), "> " + edited + "X") << pane->screen();
}

// A prompt without IAC GA is shown at once and matched when no byte has
// followed for a while; the line typed beside it meanwhile must stay beside
// it, wrapped rows and cursor included, when the prompt is matched at last.
TEST_F(TmuxCliTest, TypedTextBesideAPromptThatWaitsForItsEndStaysBesideIt) {
  // The prompt action tells the server, without an echo, when a prompt is matched.
  write_file(dir.file("defs"), "#savefile-version 6\n#option -echo\n#prompt >+hp ^HP:=matched\n");
  const std::string typed = "say " + letters(40);
  std::atomic<int> prompts_matched{0};
  std::atomic<bool> typed_in{false};
  std::string received;
  std::thread script([&] {
    if (!server.accept_client()) return;
    server.send("Welcome.\r\nHP:45> ");
    received = receive_until(server, "matched\n");
    prompts_matched = 1;
    for (int i = 0; i < 200 && !typed_in; ++i) usleep(50000);
    server.send("\r\nA shout rings out.\r\nHP:45> ");
    received = receive_until(server, "matched\n");
    prompts_matched = 2;
    received += receive_until(server, typed + "X\n");
    server.close_client();
  });
  auto wait_for_prompts = [&](int n) {
    for (int i = 0; i < 200 && prompts_matched < n; ++i) usleep(50000);
    return prompts_matched >= n;
  };
  start(40, 24, {"--defs", dir.file("defs")});
  ASSERT_TRUE(wait_for_prompts(1)) << received << pane->screen();
  pane->type(typed);
  ASSERT_TRUE(pane->wait_for(typed.substr(typed.size() - 10))) << pane->screen();
  typed_in = true;
  ASSERT_TRUE(wait_for_prompts(2)) << received << pane->screen();
  // Typed after the match, so its echo follows what the match drew.
  pane->type("X");
  // "HP:45> " and 45 typed cells: 12 cells on the second row.
  const int row = row_of("A shout rings out.") + 1;
  ASSERT_GT(row, 0) << pane->screen();
  for (int waited = 0; waited < 5000 && pane->cursor() != std::make_pair(12, row + 1); waited += 50) usleep(50000);
  EXPECT_EQ(pane->cursor(), std::make_pair(12, row + 1)) << pane->screen();
  EXPECT_EQ(pane->rows()[row] + pane->rows()[row + 1], "HP:45> " + typed + "X") << pane->screen();
  EXPECT_EQ(pane->rows()[row + 2], "") << pane->screen();
  pane->keys({"Enter"});
  script.join();
  EXPECT_NE(received.find(typed + "X\n"), std::string::npos) << received;
}

// A fight floods the client with lines longer than its 512-byte reads, so
// most reads stop inside a word, while the player keeps typing. Every row
// the terminal ever showed holds one whole server line (none with typed text
// before it, no blank row between them) and the typed text stays below them.
TEST_F(TmuxCliTest, ABurstOfLongLinesWhileTypingLeavesOnlyServerRowsAboveTheTypedText) {
  std::vector<std::string> fight;
  for (int i = 0; i < 300; ++i) {
    std::string line = "hit " + std::to_string(1000 + i) + " ";
    line += letters(70 - static_cast<int>(line.size()) + i % 26).substr(i % 26);
    fight.push_back(line);
  }
  fight.push_back("The fight is over.");
  std::atomic<bool> typing{false};
  std::atomic<bool> burst_over{false};
  std::string received;
  std::thread script([&] {
    if (!server.accept_client()) return;
    server.send("HP:45> ");
    for (int i = 0; i < 200 && !typing; ++i) usleep(50000);
    std::string burst = "\r\n";
    for (const std::string& line : fight) burst += line + "\r\n";
    // Pieces of a few reads each, a little apart, so that keys arrive in between.
    for (std::size_t at = 0; at < burst.size(); at += 1500) {
      server.send(burst.substr(at, 1500));
      usleep(20000);
    }
    burst_over = true;
    received = receive_until(server, "\n");
    server.close_client();
  });
  start(80, 24);
  ASSERT_TRUE(pane->wait_for("HP:45>")) << pane->screen();
  pane->type("kill");
  ASSERT_TRUE(pane->wait_for("HP:45> kill")) << pane->screen();
  typing = true;
  std::string typed = "kill";
  for (char c : std::string(" the troll")) {
    if (burst_over) break;
    pane->type(std::string(1, c));
    typed += c;
    usleep(15000);
  }
  for (int i = 0; i < 200 && !burst_over; ++i) usleep(50000);
  ASSERT_TRUE(pane->wait_for(fight.back() + "\n" + typed + "\n")) << pane->screen();

  std::vector<std::string> shown = pane->rows_with_history();
  while (!shown.empty() && shown.back().empty()) shown.pop_back();
  auto prompt = std::find(shown.begin(), shown.end(), "HP:45>");
  ASSERT_NE(prompt, shown.end()) << pane->screen();
  std::vector<std::string> expected = fight;
  expected.push_back(typed);
  const std::vector<std::string> after_prompt(prompt + 1, shown.end());
  const auto differ = std::mismatch(after_prompt.begin(), after_prompt.end(), expected.begin(), expected.end());
  EXPECT_TRUE(differ.first == after_prompt.end() && differ.second == expected.end())
      << "row " << (differ.first - after_prompt.begin()) << " after the prompt shows \""
      << (differ.first == after_prompt.end() ? std::string("(nothing)") : *differ.first) << "\", expected \""
      << (differ.second == expected.end() ? std::string("(nothing)") : *differ.second) << "\"\n"
      << pane->screen();
  const int typed_row = row_of(typed);
  EXPECT_EQ(pane->cursor(), std::make_pair(static_cast<int>(typed.size()), typed_row)) << pane->screen();
  pane->keys({"Enter"});
  script.join();
  EXPECT_NE(received.find(typed + "\n"), std::string::npos) << received;
}

}  // namespace
}  // namespace zelbar::testing
