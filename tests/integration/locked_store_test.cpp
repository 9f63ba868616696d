// A session store that another process keeps locked: zelbar-cli says it
// waits, waits a bounded time, then goes on with the default settings,
// says why, and leaves the store as it was.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "processes.h"
#include "settings/session_config.h"
#include "settings/session_name.h"
#include "settings/session_settings.h"
#include "settings/session_store.h"

namespace zelbar::testing {
namespace {

TEST(LockedStore, ZelbarCliWaitsThenGoesOnWithTheDefaultsAndLeavesTheStoreAlone) {
  ScratchDir dir;
  // The client later gets dir as both its XDG directories, so this is the file it opens by itself,
  // and the path it names in its message.
  const std::string store_path = dir.file("zelbar/sessions.sqlite3");
  {
    // The stored defaults name a definitions file of their own.
    SessionStore store(store_path);
    SessionSettings settings(store, default_session_config());
    SessionConfig config = settings.defaults();
    config.WendleConfig = "stored-defs";
    config.WendleDir = dir.file("zelbar/");
    ASSERT_TRUE(settings.save_session_settings(kDefaultSessionName, false, config));
  }
  // The #init line prints a marker, so finding or missing that text in the output tells whether
  // the stored settings were used.
  write_file(dir.file("zelbar/stored-defs"), "#savefile-version 6\n#init ={#print from the stored settings}\n");
  const std::string before = read_file(store_path);

  const std::string locked = dir.file("locked");
  // The marker file is created only after BEGIN EXCLUSIVE succeeds, so its existence proves the
  // lock is held. The transaction writes nothing and is never committed, which lets the test
  // compare the store byte for byte afterwards.
  ChildProcess holder({"python3", "-c",
                       "import sqlite3, sys, time\n"
                       "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                       "c.execute('BEGIN EXCLUSIVE')\n"
                       "open(sys.argv[2], 'w').close()\n"
                       "time.sleep(10)\n",
                       store_path, locked},
                      dir.file("holder.out"), dir.file("holder.err"));
  // Starting the client before the marker exists could let it open the store unlocked.
  for (int waited = 0; waited < 10000 && !std::filesystem::exists(locked); waited += 20)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(std::filesystem::exists(locked)) << read_file(dir.file("holder.err"));

  auto begun = std::chrono::steady_clock::now();
  ChildProcess cli({ZELBAR_CLI}, dir.file("out"), dir.file("err"), "", {"XDG_CONFIG_HOME=" + dir.path(),
                                                                         "XDG_DATA_HOME=" + dir.path()});
  // The limit is longer than the holder's 10 second sleep: a client that waited for the lock to go
  // would still exit normally, and the upper bound on the time below would catch it.
  int status = cli.wait(15000);
  auto took = std::chrono::steady_clock::now() - begun;
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_file(dir.file("err")),
            "#session store busy, waiting...\n"
            "zelbar: the session store " + store_path +
                " cannot be used (database is locked); going on with the default settings and leaving the file "
                "as it is\n");
  // The lower bound shows that the client did wait instead of giving up at once.
  EXPECT_GE(took, std::chrono::seconds(4));
  EXPECT_LT(took, std::chrono::seconds(9)) << "the wait is bounded, shorter than the lock";
  EXPECT_EQ(read_file(dir.file("out")).find("from the stored settings"), std::string::npos);
  // Reaping the holder makes sure its lock is gone before the next client starts.
  holder.send_signal(SIGTERM);
  holder.wait(5000);
  EXPECT_EQ(read_file(store_path), before);

  // Once free, the same store gives its settings.
  ChildProcess again({ZELBAR_CLI}, dir.file("out2"), dir.file("err2"), "", {"XDG_CONFIG_HOME=" + dir.path(),
                                                                             "XDG_DATA_HOME=" + dir.path()});
  EXPECT_EQ(again.wait(15000), 0);
  EXPECT_NE(read_file(dir.file("out2")).find("from the stored settings"), std::string::npos)
      << read_file(dir.file("err2"));
}

}  // namespace
}  // namespace zelbar::testing
