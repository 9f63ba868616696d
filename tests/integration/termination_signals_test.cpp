// A closed terminal, a dropped ssh session, a logout or a closed output end
// the client as "#quit" does: the definitions changed during the run are
// saved, the terminal is given back, the exit status is 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "processes.h"
#include "pty_session.h"
#include "settings/session_store.h"

namespace zelbar::testing {
namespace {

// The init command changes the definitions, so a save shows in the file,
// and then says the client is ready.
const std::string kDefinitions = "#savefile-version 6\n#init ={#alias changed=yes|#print ready}\n";

class TerminationSignals : public ::testing::Test {
 protected:
  TerminationSignals() { write_file(defs(), kDefinitions); }
  std::string defs() const { return dir.file("defs"); }
  std::vector<std::string> env() const {
    return {"XDG_CONFIG_HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.path(), "QT_QPA_PLATFORM=offscreen"};
  }
  bool saved() const { return read_file(defs()).find("#alias changed=yes") != std::string::npos; }
  bool wait_for_file_text(const std::string& path, const std::string& text) const {
    for (int waited = 0; waited < 10000; waited += 20) {
      if (read_file(path).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  ScratchDir dir;
};

TEST_F(TerminationSignals, OnATerminalTheDefinitionsAreSavedAndTheTerminalGivenBack) {
  for (int signal : {SIGTERM, SIGHUP, 0}) {  // 0: the terminal itself hangs up
    write_file(defs(), kDefinitions);
    PtySession cli({ZELBAR_CLI, "--defs", defs()}, env(), dir.file("cli.err"));
    ASSERT_TRUE(cli.started());
    termios cooked = cli.settings();
    ASSERT_TRUE(cli.wait_for("ready")) << cli.output();
    if (signal == 0) {
      cli.hang_up();
    } else {
      cli.send_signal(signal);
    }
    EXPECT_EQ(cli.wait_exit(10000), 0) << signal << cli.output();
    EXPECT_TRUE(saved()) << signal << read_file(defs());
    if (signal != 0) {
      EXPECT_EQ(cli.settings().c_lflag, cooked.c_lflag) << signal;
    }
  }
}

TEST_F(TerminationSignals, OnAPipeTheDefinitionsAreSaved) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    write_file(defs(), kDefinitions);
    ChildProcess cli({ZELBAR_CLI, "--defs", defs()}, dir.file("out"), dir.file("err"), "", env(), true);
    ASSERT_TRUE(cli.started());
    ASSERT_TRUE(wait_for_file_text(dir.file("out"), "ready")) << read_file(dir.file("out"));
    cli.send_signal(signal);
    EXPECT_EQ(cli.wait(10000), 0) << signal << read_file(dir.file("err"));
    EXPECT_TRUE(saved()) << signal << read_file(defs());
  }
}

// Standard output read by a program that stops reading: the next write
// fails, and the client ends quietly after the same saves.
TEST_F(TerminationSignals, AClosedStandardOutputEndsTheRunWithTheSaves) {
  PracticeWorld world(dir);
  ASSERT_NE(world.port(), 0);
  const std::string script = "'" + std::string(ZELBAR_CLI) + "' --defs '" + defs() + "' 127.0.0.1 " +
                             std::to_string(world.port()) + " | head -c 1 >/dev/null";
  ChildProcess shell({"/bin/sh", "-c", script}, dir.file("out"), dir.file("err"), "", env(), true);
  ASSERT_TRUE(shell.started());
  EXPECT_EQ(shell.wait(15000), 0) << read_file(dir.file("err"));
  EXPECT_TRUE(saved()) << read_file(defs());
  EXPECT_EQ(read_file(dir.file("err")), "");
}

#ifdef ZELBAR_WINDOW
std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(TerminationSignals, TheWindowSavesTheDefinitionsAndItsSettings) {
  PracticeWorld world(dir);
  ASSERT_NE(world.port(), 0);
  // The window's definitions file is the default one in the data directory.
  const std::string window_defs = dir.file("zelbar/definitions");
  std::filesystem::create_directories(dir.file("zelbar"));
  SessionStore store(dir.file("zelbar/sessions.sqlite3"));
  std::size_t runs = 0;
  for (int signal : {SIGTERM, SIGHUP}) {
    write_file(window_defs, kDefinitions);
    // A stored session with no terminal size yet: closing writes every setting.
    store.delete_session("Practice");
    auto writer = store.open_session_for_writing("Practice");
    ASSERT_TRUE(writer);
    writer->write_number_value("Present", 1);
    writer->write_text_value("HostName", "127.0.0.1");
    writer->write_number_value("PortNumber", world.port());
    ASSERT_TRUE(writer->close());
    ChildProcess window({ZELBAR_WINDOW, "@Practice"}, dir.file("out"), dir.file("err"), "", env());
    ASSERT_TRUE(window.started());
    // The client identifies itself once its definitions and init command have run.
    ++runs;
    for (int waited = 0; waited < 10000 && count_of(world.log(), "\"identify\"") < runs; waited += 20)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(count_of(world.log(), "\"identify\""), runs) << world.log();
    window.send_signal(signal);
    EXPECT_EQ(window.wait(15000), 0) << signal << read_file(dir.file("err"));
    EXPECT_NE(read_file(window_defs).find("#alias changed=yes"), std::string::npos) << signal;
    auto saved = store.open_session_for_reading("Practice");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->read_number_value("TermWidth", -1), 80) << "the settings were saved as at closing";
  }
}
#endif

}  // namespace
}  // namespace zelbar::testing
