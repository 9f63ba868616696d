// zelbar-cli against servers scripted byte by byte on loopback: what it
// prints, what it sends, and how it ends.
#include <gtest/gtest.h>

#include <thread>

#include "../net/loopback.h"
#include "processes.h"

namespace zelbar::testing {
namespace {

// Plays the server's half of a connection byte by byte from a second thread while the client runs
// as a child process. Where a server takes part, its script accepts, sends, reads what the client
// sent and closes, and the main thread waits for the client to exit. What the script received goes
// into a captured string that the expectations read only after join(), so it needs no lock. The
// last test has nothing listening and checks the refusal instead.
std::string port_of(const LoopbackListener& listener) { return std::to_string(listener.port()); }

TEST(ScriptedServer, TelnetDataArrivesWhateverTheWritesAndCommandsAreStripped) {
  ScratchDir dir;
  LoopbackListener server;
  std::string received;
  std::thread script([&] {
    if (!server.accept_client()) return;
    // Commands and text cut across many small writes.
    const std::string pieces[] = {"Wel", "come\xff", "\xf9", "\r\n\xff\xfd", "\x18", "255:\xff", "\xff",
                                  "\r\n\xff\xfa\x18\x01\xff", "\xf0" "bye\r\n"};
    // Joined, the pieces hold IAC GA, IAC DO TERMINAL-TYPE, a doubled IAC and a TERMINAL-TYPE SEND
    // request; the cuts fall inside these sequences, so the client must keep its parsing state
    // from one read to the next.
    for (const std::string& piece : pieces) {
      server.send(piece);
      ::usleep(20000);
    }
    received = server.receive(500);
    server.close_client();
  });
  CliRun run = run_cli(dir, {"127.0.0.1", port_of(server)}, "");
  script.join();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Welcome\r\n255:\xff\r\nbye\r\n"), std::string::npos) << run.out;
  EXPECT_NE(received.find("\xff\xfb\x18"), std::string::npos);
  // The answer holds a NUL (the IS code), so the length, 11, is given; without it the string would
  // end after three bytes.
  EXPECT_NE(received.find(std::string("\xff\xfa\x18\x00XTERM\xff\xf0", 11)), std::string::npos);
}

TEST(ScriptedServer, TypedLinesReachTheServer) {
  ScratchDir dir;
  LoopbackListener server;
  std::string received;
  std::thread script([&] {
    if (!server.accept_client()) return;
    server.send("> ");
    // The client announces itself ("~$#EI\n") before the typed lines.
    received = server.receive_at_least(18, 5000);
    // The 18 bytes awaited above are 6 of announcement, 5 of "look\n" and 7 of "say hi\n".
    server.close_client();
  });
  CliRun run = run_cli(dir, {"127.0.0.1", port_of(server)}, "look\nsay hi\n");
  script.join();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(received.find("look\nsay hi\n"), std::string::npos) << received;
}

TEST(ScriptedServer, ServerCloseEndsTheClientWhileInputStaysOpen) {
  ScratchDir dir;
  LoopbackListener server;
  std::thread script([&] {
    if (!server.accept_client()) return;
    server.send("closing\r\n");
    // Read the client's announcement: closing with unread data would reset the connection.
    server.receive_at_least(6, 5000);
    ::usleep(100000);
    server.close_client();
  });
  // Standard input stays open here, so end of input cannot be what ends the client.
  ChildProcess cli({ZELBAR_CLI, "--defs", "", "127.0.0.1", port_of(server)}, dir.file("out"), dir.file("err"),
                   "", {"XDG_CONFIG_HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.path()},
                   /*keep_stdin_open=*/true);
  int status = cli.wait(10000);
  script.join();
  EXPECT_EQ(status, 0);
  EXPECT_NE(read_file(dir.file("out")).find("closing\r\n"), std::string::npos);
}

TEST(ScriptedServer, RawModePassesEverythingThrough) {
  ScratchDir dir;
  LoopbackListener server;
  std::string received;
  std::thread script([&] {
    if (!server.accept_client()) return;
    server.send("\xff\xfd\x18raw\r\n");
    // The line "a\n" is two bytes; the pause and second read then leave time for a late Telnet
    // reply, which the check for 0xff would catch.
    received = server.receive_at_least(2, 5000);
    ::usleep(200000);
    received += server.receive(100);
    server.close_client();
  });
  CliRun run = run_cli(dir, {"--raw", "127.0.0.1", port_of(server)}, "a\n");
  script.join();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\xff\xfd\x18raw\r\n"), std::string::npos) << run.out;
  // No negotiation answered, and the line goes out as it is.
  EXPECT_EQ(received.find('\xff'), std::string::npos);
  EXPECT_NE(received.find("a\n"), std::string::npos);
}

TEST(ScriptedServer, ConnectionThatCannotOpen) {
  ScratchDir dir;
  int port = unused_loopback_port();
  CliRun run = run_cli(dir, {"127.0.0.1", std::to_string(port)}, "look\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Unable to open connection:\nConnection refused\n");
  EXPECT_EQ(run.out, "#connecting to 127.0.0.1 (127.0.0.1) port " + std::to_string(port) + "...\r\n");
}

}  // namespace
}  // namespace zelbar::testing
