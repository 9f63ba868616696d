// Remote editing: the messages, the temporary files and the session cycle.
#include "editsession/edit_sessions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "editsession/edit_messages.h"
#include "support/client_fixture.h"

namespace zelbar::testing {
namespace {

namespace fs = std::filesystem;

// Follows remote editing from the request text to the answer that goes back to the server. The
// first two tests take the parser and the message builders alone; the others hand requests to
// EditSessions, which writes a temporary file and starts a program on the fake platform. A test
// then changes the file or not, ends the program with end_program() and looks at sent(), screen()
// and the directory. Both sent() and screen() return what has arrived since they were last called.
// Where time matters, the test moves platform.ticks and calls client->tick() itself.
TEST(EditMessages, ParsesEditAndViewRequests) {
  struct Case {
    std::string message;
    bool view;
    std::uint32_t key;
    // missing names the part the parser did not find, and is empty for a good request. An edit
    // request is M and the key, a title line, then the text; a view has no key line and gets
    // kViewSessionKey. Title and text may be empty or blank: "M7\n\n\n" gives an empty title and
    // the text "\n".
    std::string title, text, missing;
  } cases[] = {
      {"M42\nMy note\nhello\n", false, 42, "My note", "hello\n", ""},
      {"M7\n\n\n", false, 7, "", "\n", ""},
      {"Title\nline 1\nline 2\n", true, kViewSessionKey, "Title", "line 1\nline 2\n", ""},
      {"X42\nt\nx\n", false, 0, "", "", "M"},
      {"M42x\nt\n", false, 0, "", "", "\\n"},
      {"M42\n", false, 0, "", "", "\\n"},
      {"M42\nno title end", false, 0, "", "", "desc"},
      {"no title end", true, 0, "", "", "desc"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a name left by an earlier failure cannot be mistaken for
    // this one.
    std::string missing;
    auto request = parse_edit_request(c.message, c.view, missing);
    EXPECT_EQ(missing, c.missing) << c.message;
    if (!c.missing.empty()) {
      EXPECT_FALSE(request);
      continue;
    }
    ASSERT_TRUE(request) << c.message;
    EXPECT_EQ(request->key, c.key);
    EXPECT_EQ(request->title, c.title);
    EXPECT_EQ(request->text, c.text);
  }
}

TEST(EditMessages, AnswersCountTheirBytesAndDoubleFF) {
  EXPECT_EQ(cancellation_message(42), "~$#EE4\nC42\n");
  // The number counts the bytes after its own line: "E42\n" is 4 and "hi\n" is 3, which makes 7.
  // The final line end is added when the text lacks one, so the next case has the same answer.
  EXPECT_EQ(edited_text_message(42, "hi"), "~$#EE7\nE42\nhi\n");
  EXPECT_EQ(edited_text_message(42, "hi\n"), "~$#EE7\nE42\nhi\n");
  // 0xFF is doubled, as Telnet requires for a data byte of that value, and counted after doubling:
  // 3 for "E5\n" and 5 for the text. The literal is split because the b would otherwise be read as
  // part of the hex escape.
  EXPECT_EQ(edited_text_message(5, "a\xff" "b\n"), "~$#EE8\nE5\na\xff\xff" "b\n");
  // Empty text gets no line end added, so only "E5\n" is counted.
  EXPECT_EQ(edited_text_message(5, ""), "~$#EE3\nE5\n");
}

class EditSessionsTest : public ClientFixture {
 protected:
  // The process id is part of the name, so test programs running side by side do not share a
  // directory.
  EditSessionsTest() : dir(fs::path(::testing::TempDir()) / ("zelbar_edit_" + std::to_string(getpid()))) {
    fs::create_directories(dir);
    SessionConfig& config = client->config();
    config.WendleTmp = dir.string();
    // One command is quoted and the other is not; both must give a plain path as the first
    // argument.
    config.WendleEditor = "\"/usr/bin/my-editor\"";
    config.WendlePager = "/usr/bin/my-pager";
  }
  ~EditSessionsTest() override { fs::remove_all(dir); }

  EditSessions& sessions() { return edit_sessions(); }
  // New sessions are put in front, so front() is the newest and back() the oldest.
  const EditSessions::Session& newest() { return sessions().sessions().front(); }
  // The program that was started last: its argument vector.
  std::vector<std::string> last_started() { return platform.programs.rbegin()->second.argv; }
  // The end of a program is handled in posted work, so without run_posted() the session would not
  // yet have reacted.
  void end_program(ProgramId id) {
    platform.finish_program(id);
    platform.run_posted();
  }
  static std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir;
};

TEST_F(EditSessionsTest, AnUnchangedTextIsCancelledAndItsFileDeleted) {
  sessions().start_edit_session("M42\nMy note\nhello\n", false);
  ASSERT_EQ(sessions().sessions().size(), 1u);
  // Copied, because the session and its file_name are gone once the program has ended.
  std::string file = newest().file_name;
  EXPECT_EQ(file.rfind(dir.string() + "/wendle.42.", 0), 0u) << file;
  EXPECT_EQ(contents(file), "hello\n");
  // Read and write for the owner and nothing for anyone else.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(last_started(), (std::vector<std::string>{"/usr/bin/my-editor", file}));

  end_program(newest().program);
  EXPECT_EQ(sent(), "~$#EE4\nC42\n");
  EXPECT_EQ(screen(), "\r\n#cancelled session My note (42)\r\n");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(sessions().sessions().empty());
}

TEST_F(EditSessionsTest, AChangedTextIsSentBack) {
  sessions().start_edit_session("M42\nMy note\nhello\n", false);
  std::string file = newest().file_name;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "hi";
  end_program(newest().program);
  EXPECT_EQ(sent(), "~$#EE7\nE42\nhi\n");
  EXPECT_EQ(screen(), "\r\n#completed session My note (42)\r\n");
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(EditSessionsTest, ASameSizeChangeWithinTheSameSecondCountsAsUnchanged) {
  sessions().start_edit_session("M9\nt\nhello\n", false);
  std::string file = newest().file_name;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "HELLO\n";
  struct utimbuf times {};
  // Puts back the second recorded when the file was written. The size is 6 bytes as before, so
  // neither part of the stamp differs and the new contents go unnoticed.
  times.actime = times.modtime = static_cast<time_t>(newest().stamp.mtime_seconds);
  ASSERT_EQ(utime(file.c_str(), &times), 0);
  end_program(newest().program);
  EXPECT_EQ(sent(), "~$#EE3\nC9\n");
}

TEST_F(EditSessionsTest, AViewSendsNothingAndDeletesItsFile) {
  sessions().start_edit_session("Help\nsome text\n", true);
  std::string file = newest().file_name;
  EXPECT_EQ(last_started(), (std::vector<std::string>{"/usr/bin/my-pager", file}));
  EXPECT_EQ(contents(file), "some text\n");
  end_program(newest().program);
  EXPECT_EQ(sent(), "");
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(EditSessionsTest, CancelChoosesASessionAndCancelsTwice) {
  type("#cancel");
  EXPECT_EQ(screen(), "#no editing sessions to cancel.\r\n");
  sessions().start_edit_session("M42\nFirst\na\n", false);
  sessions().start_edit_session("M43\nSecond\nb\n", false);
  type("#edit");
  EXPECT_EQ(screen(), "\r\n# Second (43)\r\n# First (42)\r\n");
  type("#cancel");
  EXPECT_EQ(screen(), "#several editing sessions active, use #cancel <number>\r\n");
  type("#cancel 7");
  EXPECT_EQ(screen(), "#unknown editing session 7\r\n");
  // Taken now, while the session is certain to be in the list; back() is "First", the older of the
  // two.
  ProgramId first = sessions().sessions().back().program;
  type("#cancel 42");
  EXPECT_EQ(screen(), "#killed `First' (42)\r\n");
  // The cancellation goes out at the command, without waiting for the program to end.
  EXPECT_EQ(sent(), "~$#EE4\nC42\n");
  EXPECT_EQ(platform.ended_programs, std::vector<ProgramId>{first});
  end_program(first);
  // The end of the killed program sends the same cancellation once more, and this time the closing
  // message appears on the screen.
  EXPECT_EQ(sent(), "~$#EE4\nC42\n");
  EXPECT_EQ(screen(), "\r\n#cancelled session First (42)\r\n");
  EXPECT_EQ(sessions().sessions().size(), 1u);
}

TEST_F(EditSessionsTest, AProgramThatCannotStartCancelsAtOnce) {
  platform.fail_program_start = true;
  sessions().start_edit_session("M42\nMy note\nhello\n", false);
  EXPECT_EQ(sent(), "~$#EE4\nC42\n");
  EXPECT_EQ(screen(), "could not launch viewer!\r\n#cancelled session My note (42)\r\n");
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].caption, "Zelbar Oops!");
  EXPECT_TRUE(sessions().sessions().empty());
  // The temporary file is removed too, although no program ever ran on it.
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(EditSessionsTest, WithoutAnEditorTheSessionIsCancelledWithAReason) {
  client->config().WendleEditor.clear();
  sessions().start_edit_session("M42\nMy note\nhello\n", false);
  // The server still gets its answer, so the request does not stay open there.
  EXPECT_EQ(sent(), "~$#EE4\nC42\n");
  EXPECT_EQ(screen(), "#no editor is set (WendleEditor).\r\n\r\n#cancelled session My note (42)\r\n");
}

TEST_F(EditSessionsTest, ProtocolErrorsAreWarnings) {
  sessions().start_edit_session("Q1\nx\ny\n", false);
  EXPECT_EQ(screen(), "#warning: protocol error (message_edit, no M)\r\n");
  EXPECT_TRUE(sessions().sessions().empty());
}

TEST_F(EditSessionsTest, TheFirstSessionRunsTheStartActionAndTheLastTheEndAction) {
  sessions().set_actions("open", "close");
  sessions().start_edit_session("M1\na\nx\n", false);
  EXPECT_EQ(sent(), "open\n");
  sessions().start_edit_session("M2\nb\nx\n", false);
  EXPECT_EQ(sent(), "");
  // Both ids are collected before either program ends, because the list changes with each end.
  auto programs = std::vector<ProgramId>{sessions().sessions().back().program, newest().program};
  end_program(programs[0]);
  EXPECT_EQ(sent(), "~$#EE3\nC1\n");
  end_program(programs[1]);
  // The end action follows the answer for the last session.
  EXPECT_EQ(sent(), "~$#EE3\nC2\nclose\n");
}

// 100 requests once gave 100 temporary files and 100 editors.
TEST_F(EditSessionsTest, ASessionBeyondSixteenIsCancelledAtOnce) {
  for (int key = 1; key <= 16; ++key)
    sessions().start_edit_session("M" + std::to_string(key) + "\nt\nx\n", false);
  ASSERT_EQ(sessions().sessions().size(), 16u);
  // Discards the output so far, so that the check below sees just the refusal.
  screen();
  sessions().start_edit_session("M99\nOne too many\nx\n", false);
  EXPECT_EQ(sent(), "~$#EE4\nC99\n");
  EXPECT_EQ(screen(), "#too many edit sessions (16 open): cancelled session One too many (99)\r\n");
  EXPECT_EQ(sessions().sessions().size(), 16u);
  // The refusal comes before anything is created: there are still 16 programs and 16 files.
  EXPECT_EQ(platform.programs.size(), 16u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 16);
  // One ends: there is room again.
  end_program(sessions().sessions().back().program);
  // Discards the cancellation of the session that has just ended; an accepted request then leaves
  // sent() empty.
  sent();
  sessions().start_edit_session("M100\nt\nx\n", false);
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(sessions().sessions().size(), 16u);
}

// The loop thread once slept 2 s here; the file is now looked for again by
// the timer, and the loop goes on meanwhile.
TEST_F(EditSessionsTest, AFileMissingWhenTheEditorEndsIsLookedForFromTheTimer) {
  sessions().start_edit_session("M42\nMy note\nhello\n", false);
  std::string file = newest().file_name;
  // Imitates an editor that saves by moving files, so that the name is briefly absent when the
  // program ends.
  fs::rename(file, file + ".saving");
  end_program(newest().program);
  EXPECT_EQ(sent(), "");
  ASSERT_EQ(sessions().sessions().size(), 1u);
  // The file is still missing at this look, and the session has to go on waiting.
  platform.ticks += 100;
  client->tick();
  EXPECT_EQ(sent(), "");
  std::ofstream(file + ".saving", std::ios::binary | std::ios::app) << "more\n";
  fs::rename(file + ".saving", file);
  platform.ticks += 100;
  client->tick();
  // 4 bytes for "E42\n", 6 for "hello\n" and 5 for "more\n" make 15.
  EXPECT_EQ(sent(), "~$#EE15\nE42\nhello\nmore\n");
  EXPECT_TRUE(sessions().sessions().empty());
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(EditSessionsTest, AFileStillMissingAfterTwoSecondsCancelsTheSession) {
  sessions().start_edit_session("M42\nMy note\nhello\n", false);
  std::string file = newest().file_name;
  fs::remove(file);
  end_program(newest().program);
  // The limit is 2000 ticks after the program's end: at 1999 the session still waits, and one more
  // cancels it.
  platform.ticks += 1999;
  client->tick();
  EXPECT_EQ(sent(), "");
  platform.ticks += 1;
  client->tick();
  EXPECT_EQ(sent(), "~$#EE4\nC42\n");
  EXPECT_EQ(platform.boxes.size(), 1u);
  EXPECT_TRUE(sessions().sessions().empty());
}

// A request read off the connection starts at the next tick, when the
// connection is no longer being read.
TEST_F(EditSessionsTest, AQueuedRequestStartsAtTheNextTick) {
  sessions().queue_edit_session("M42\nMy note\nhello\n", false);
  // Queueing alone creates no session and starts no program; both happen in tick().
  EXPECT_TRUE(sessions().sessions().empty());
  EXPECT_TRUE(platform.programs.empty());
  client->tick();
  ASSERT_EQ(sessions().sessions().size(), 1u);
  EXPECT_EQ(last_started()[0], "/usr/bin/my-editor");
  end_program(newest().program);
}

}  // namespace
}  // namespace zelbar::testing
