// "#print", "#send", "#rawsend", "#exe", "#emulate" and "#write", with their
// file and program forms.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "support/client_fixture.h"

namespace zelbar::testing {
namespace {

// Files made through this fixture are recorded in files_ as they are created, so a test needs no
// clean-up of its own, even when one of its assertions fails.
class IoCommands : public ClientFixture {
 protected:
  ~IoCommands() override {
    for (const std::string& path : files_) std::remove(path.c_str());
  }
  // A file of this test with the given bytes; returns its path.
  std::string file_with(const std::string& bytes) {
    // The process id keeps test processes that run side by side apart, and the number of files
    // made so far keeps the files of one test apart: the first ends in _0.txt, the second in
    // _1.txt.
    std::string path = ::testing::TempDir() + "zelbar_io_" + std::to_string(getpid()) + "_" +
                       std::to_string(files_.size()) + ".txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a command opens it. Binary mode keeps "\r\n" and "\n" exactly as given.
    std::ofstream(path, std::ios::binary) << bytes;
    files_.push_back(path);
    return path;
  }
  // Makes a file and deletes it again. The path then names nothing, but it is still listed in
  // files_, so whatever "#write" creates there is removed by the destructor.
  std::string path_for_writing() {
    std::string path = file_with("");
    std::remove(path.c_str());
    return path;
  }
  // A file that cannot be opened also gives an empty string, so only a comparison with non-empty
  // text proves that something was written.
  static std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }

 private:
  std::vector<std::string> files_;
};

// The second command holds a single backslash: octal 101 is 65, the code of 'A', so a\101b prints
// as aAb. A value in parentheses is computed first, and an error in it is printed in place of the
// value.
TEST_F(IoCommands, PrintShowsTextsAndValues) {
  struct Case {
    const char* line;
    const char* screen;
  } cases[] = {
      {"#print hello world", "hello world\r\n"},
      {"#print a\\101b", "aAb\r\n"},
      {"#print (1+2)", "3\r\n"},
      {"#print (\"x\"*3)", "xxx\r\n"},
      {"#print", "\r\n"},  // $0 of the top level is empty
      {"#print (1/0)", "#print: #error: division by zero.\r\n"},
      {"#print (\"a\"", "#print: #error: missing right parenthesis.\r\n"},
  };
  // screen() hands over what was shown since it was last read, so each case is compared with its
  // own output alone.
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(screen(), c.screen) << c.line;
  }
}

// Without an argument "#print" shows $0, which inside an alias call holds the text after the alias
// name: "p a b" prints "a b". The body of q names $1 instead and puts brackets around it.
TEST_F(IoCommands, PrintAloneInAnAliasCall) {
  type("#alias p=#print");
  type("#alias q=#print [$1]");
  // Drops the messages about the new aliases, which would otherwise precede the expected text.
  screen();
  type("p a b");
  type("q x");
  EXPECT_EQ(screen(), "a b\r\n[x]\r\n");
}

TEST_F(IoCommands, PrintedTextIsMarked) {
  type("#mark orc=red");
  screen();
  type("#print An orc attacks");
  EXPECT_EQ(screen(), "An \x1b[31morc\x1b[0m attacks\r\n");
}

// The first line triggers a, whose body emulates the second line, which triggers b, whose body
// sends "say yum". Echo is off so that the sent text does not show up on the screen as well.
TEST_F(IoCommands, EmulateRunsActionsRecursively) {
  type("#option -echo");
  type("#action >a You are hungry.=#emulate You eat bread.");
  type("#action >b You eat bread.=say yum");
  screen();
  type("#emulate You are hungry.");
  EXPECT_EQ(sent(), "say yum\n");
  // A line that triggered an action is not shown; the line it emulated was too.
  EXPECT_EQ(screen(), "");
  type("#option +autoprint");
  screen();
  type("#emulate You are hungry.");
  // The emulated line comes first because an action's body runs to its end before the line that
  // triggered it is shown.
  EXPECT_EQ(screen(), "You eat bread.\r\nYou are hungry.\r\n");
}

// The error ends the first line at the separator, so "no" is never printed; the next typed line
// starts afresh.
TEST_F(IoCommands, AFailingPrintStopsItsLineButNotTheNext) {
  type("#print (1/0)|#print no");
  type("#print yes");
  EXPECT_EQ(screen(), "#print: #error: division by zero.\r\n" "yes\r\n");
}

// A range is first line and last line, both included, counted from 1. Leaving out the first starts
// at the top, leaving out the last reads to the end, and a start beyond the end gives empty text.
// The "\r\n" after "two" is read as a plain "\n", and the closing "\r\n" comes from "#print"
// itself.
TEST_F(IoCommands, PrintReadsFilesAndProgramsWithRanges) {
  std::string path = file_with("one\ntwo\r\nthree\nfour\n");
  struct Case {
    std::string line;
    std::string screen;
  } cases[] = {
      {"#print <" + path, "one\ntwo\nthree\nfour\n\r\n"},
      {"#print <(\"" + path + "\"|2|3)", "two\nthree\n\r\n"},
      {"#print <(\"" + path + "\"|3)", "three\nfour\n\r\n"},
      {"#print <(\"" + path + "\"||2)", "one\ntwo\n\r\n"},
      {"#print <(\"" + path + "\"|2|)", "two\nthree\nfour\n\r\n"},
      {"#print <(\"" + path + "\"|9)", "\r\n"},
      {"#print !printf 'a\\\\nb'", "a\nb\r\n"},
      {"#print !true", "\r\n"},  // a program that writes nothing
      {"#print <" + file_with(""), "\r\n"},
      {"#print </nonexistent/zelbar", "#print: #error opening `/nonexistent/zelbar': No such file or directory\r\n"},
  };
  for (const Case& c : cases) {
    type(c.line);
    // Programs run in the background, so their output reaches the screen only once they have been
    // waited for.
    finish_programs();
    EXPECT_EQ(screen(), c.screen) << c.line;
  }
}

TEST_F(IoCommands, LinesLongerThanTheLimitComeInPieces) {
  std::string line(5000, 'x');
  std::string path = file_with(line + "\nend\n");
  type("#print <(\"" + path + "\"|2|2)");
  EXPECT_EQ(screen(), std::string(905, 'x') + "\n\r\n");  // the second piece of the long line
  type("#exe <" + path);
  EXPECT_EQ(sent(), std::string(4095, 'x') + "\n" + std::string(905, 'x') + "\nend\n");
}

// A number is refused, not converted to text, and nothing is sent for it. "#send" without an
// argument sends an empty line, which the echo shows as "[]".
TEST_F(IoCommands, SendSendsTextAndValuesWithEcho) {
  struct Case {
    const char* line;
    const char* screen;
    const char* sent;
  } cases[] = {
      {"#send look", "[look]\r\n", "look\n"},
      {"#send (\"lo\"+\"ok\")", "[look]\r\n", "look\n"},
      {"#send (1+1)", "#send: #error: string expected.\r\n", ""},
      {"#rawsend say \\101", "[say A]\r\n", "say A\n"},
      {"#send", "[]\r\n", "\n"},
  };
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(screen(), c.screen) << c.line;
    EXPECT_EQ(sent(), c.sent) << c.line;
  }
  type("#option -echo");
  screen();
  type("#send look");
  EXPECT_EQ(screen(), "");
  EXPECT_EQ(sent(), "look\n");
}

TEST_F(IoCommands, SendFromAFileCutsEachLineAtItsCarriageReturn) {
  std::string path = file_with("north\r\nsay a\rjunk\nlast");
  type("#send <" + path);
  EXPECT_EQ(sent(), "north\nsay alast\n");
  EXPECT_EQ(screen(), "\r\n[north\r\n]\r\n\r\n[say a]\r\n\r\n[last]\r\n");
  // The failed open also stops the line, so "after" is not sent.
  type("#send </nonexistent/zelbar|after");
  EXPECT_EQ(screen(), "#send: #error opening `/nonexistent/zelbar': No such file or directory\r\n");
  EXPECT_EQ(sent(), "");
}

// In the first line "#exe" gets just "n" and echoes it, while "e" belongs to the typed line and
// stays silent. In the second the separator is produced by the expression, so both s and w run
// inside "#exe" and both are echoed.
TEST_F(IoCommands, ExeRunsTextAsTypedButNotSilent) {
  type("#exe n|e");  // the separator ends "#exe" first
  EXPECT_EQ(sent(), "n\ne\n");
  EXPECT_EQ(screen(), "[n]\r\n");
  type("#exe (\"s\"+\"|\"+\"w\")");
  EXPECT_EQ(sent(), "s\nw\n");
  EXPECT_EQ(screen(), "[s]\r\n[w]\r\n");
}

TEST_F(IoCommands, ExeRunsEachLineOfAFileUntilAnError) {
  type("#option -echo");
  std::string path = file_with("n|e\n#print (1/0)\ns\n");
  type("#exe <" + path);
  EXPECT_EQ(sent(), "n\ne\n");
  EXPECT_EQ(screen(), "#option echo is now off.\r\n#print: #error: division by zero.\r\n");
  type("#exe !echo look");
  finish_programs();
  EXPECT_EQ(sent(), "look\n");
  type("#exe <(\"" + path + "\"|3)");
  EXPECT_EQ(sent(), "s\n");
  type("#exe </nonexistent/zelbar");
  EXPECT_EQ(screen(), "#exe: #error opening `/nonexistent/zelbar': No such file or directory\r\n");
}

// A program runs while the client goes on; its output is taken when it
// ends, and one past its time limit is ended with a message.
TEST_F(IoCommands, ProgramsRunWhileTheClientGoesOn) {
  type("#print !(\"sleep 5; echo late\")");
  EXPECT_TRUE(engine().programs().running());
  type("#print now");
  EXPECT_EQ(screen(), "now\r\n");
  // The clock counts milliseconds, so this moves it by exactly the ten seconds named in the
  // message. The program is ended by the next tick(), not by the clock itself.
  platform.ticks += 10 * 1000;
  client->tick();
  EXPECT_FALSE(engine().programs().running());
  EXPECT_EQ(screen(), "#print: program `sleep 5; echo late' ended: still running after 10 seconds.\r\n");

  // Whatever a program writes, no more than the output limit is kept.
  type("#print !(\"yes | head -c 3000000\")");
  finish_programs();
  std::string shown = screen();
  EXPECT_GT(shown.size(), RunningPrograms::kOutputLimit / 2);
  // The two extra bytes are the "\r\n" that "#print" adds after the output.
  EXPECT_LE(shown.size(), RunningPrograms::kOutputLimit + 2);
}

// Emulated text is shown like lines from the server, so each "\n" of the file becomes "\r\n". A
// file that cannot be opened gives two messages, the second about the missing value.
TEST_F(IoCommands, EmulateHandsTextToServerTextProcessing) {
  type("#emulate You are hungry.");
  EXPECT_EQ(screen(), "You are hungry.\r\n");
  std::string path = file_with("a\nb\n");
  type("#emulate <" + path);
  EXPECT_EQ(screen(), "a\r\nb\r\n");
  type("#emulate </nonexistent/zelbar");
  EXPECT_EQ(screen(),
            "#emulate: #error opening `/nonexistent/zelbar': No such file or directory\r\n#error: expression syntax.\r\n");
  type("#emulate (1)");
  EXPECT_EQ(screen(), "#emulate: #error: string expected.\r\n");
}

// The path does not exist at first, so the first command has to create the file. The later ones
// find it there, and the exact comparison shows that the old content is replaced, not extended.
TEST_F(IoCommands, WriteCreatesOrReplacesAFile) {
  std::string path = path_for_writing();
  type("#write >(\"hi\"|\"" + path + "\")");
  EXPECT_EQ(screen(), "");
  EXPECT_EQ(contents(path), "hi\r\n");
  type("#write (\"x\"+\"y\"|\"" + path + "\")");
  EXPECT_EQ(contents(path), "xy\r\n");
  type("#write !(42|\"" + path + "\")");
  EXPECT_EQ(contents(path), "42\r\n");
}

// /dev/full can be opened but refuses every write, which separates the message for a failed write
// from the one for a failed open.
TEST_F(IoCommands, WriteErrors) {
  struct Case {
    std::string line;
    std::string screen;
  } cases[] = {
      {"#write \"hi\"", "#write: #error: missing left parenthesis.\r\n"},
      {"#write (\"hi\")", "#write: #error: expression syntax.\r\n"},
      {"#write (\"hi\"|\"\")", "#write: #error: string expected.\r\n"},
      {"#write (\"hi\"|\"f\"", "#write: #error: missing right parenthesis.\r\n"},
      {"#write (1/0|\"f\")", "#write: #error: division by zero.\r\n"},
      {"#write (\"hi\"|\"/nonexistent/zelbar\")", "#write: #error opening `/nonexistent/zelbar'\r\n"},
      {"#write (\"hi\"|\"/dev/full\")", "#write: #error writing `/dev/full'\r\n"},
  };
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(screen(), c.screen) << c.line;
  }
}

}  // namespace
}  // namespace zelbar::testing
