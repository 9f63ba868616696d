// "#capture", "#movie" and "#record": their messages, where their files go,
// and what the record keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "input/local_discipline.h"
#include "input/user_input.h"
#include "logs_fixture.h"

namespace zelbar::testing {
namespace {

using LogCommands = LogsFixture;

TEST_F(LogCommands, MessagesOfStartingAndEnding) {
  const std::string path = (dir / "f.txt").string();
  for (std::string log : {"capture", "movie", "record"}) {
    struct Case {
      std::string line, screen;
    } cases[] = {
        {"#" + log, "#" + log + " to what file?\r\n"},
        {"#" + log + "   f.txt", "#" + log + " to `" + path + "' active, `#" + log + "' ends.\r\n"},
        {"#" + log + " other.txt", "#" + log + " already active.\r\n"},
        {"#" + log, "#end of " + log + " to file.\r\n"},
        {"#" + log, "#" + log + " to what file?\r\n"},
        {"#option -info", ""},
        {"#" + log + " f.txt", ""},
        {"#" + log, ""},
        {"#option +info", "#option info is now on.\r\n"},
    };
    // The cases share one client and build on each other: the second opens the log that the third
    // finds active and the fourth ends. The last turns info back on, since the next log's first
    // cases expect the notices.
    for (const Case& c : cases) {
      type(c.line);
      EXPECT_EQ(screen(), c.screen) << c.line;
    }
    // The name given while a log was active must be refused before its file is created.
    EXPECT_FALSE(std::filesystem::exists(dir / "other.txt")) << log;
  }
}

TEST_F(LogCommands, AMovieOrRecordNameOfSpacesOnlyAsksForAFile) {
  type("#movie    ");
  type("#record  ");
  EXPECT_EQ(screen(), "#movie to what file?\r\n#record to what file?\r\n");
}

TEST_F(LogCommands, AFileThatCannotBeOpenedChangesNothingElse) {
  // With info off the notices of starting and ending are gone, but errors and the question for a
  // file still show.
  engine().options().set(kOptionInfo, false);
  set_buffer_size(client->logs(), 100000);  // room for the messages that follow too
  display("held");
  // Reading the screen also empties it, so the exact comparisons below see only what each command
  // printed.
  screen();
  const std::string missing = (dir / "no" / "such" / "dir" / "x.txt").string();
  for (std::string log : {"capture", "movie", "record"}) {
    type("#" + log + " " + missing);
    EXPECT_EQ(screen(), "#error writing file `" + missing + "'\r\n") << log;
    // Being asked for a file shows that the failed open did not leave the log active.
    type("#" + log);
    EXPECT_EQ(screen(), "#" + log + " to what file?\r\n") << log;
  }
  // The ring still holds what was shown before (the messages came after it).
  type("#capture c.txt");
  type("#capture");
  // "held" was shown without a line end, so the # of the first error message follows it directly.
  // Starting a capture thus writes out text shown before it began.
  EXPECT_EQ(file("c.txt").substr(0, 5), "held#");
}

TEST_F(LogCommands, RelativeNamesGoInTheDataDirectoryWhichIsCreated) {
  // The fixture's own directory ends in a slash; this one does not, and it lies two levels below
  // what exists, so both the joining and the creating are checked.
  client->config().WendleDir = (dir / "data" / "zelbar").string();  // no trailing "/"
  type("#capture cap.txt");
  EXPECT_EQ(screen(), "#capture to `" + (dir / "data" / "zelbar" / "cap.txt").string() +
                          "' active, `#capture' ends.\r\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "zelbar" / "cap.txt"));
}

TEST_F(LogCommands, AbsoluteNamesAreUsedAsGiven) {
  std::filesystem::create_directories(dir / "elsewhere");
  const std::string path = (dir / "elsewhere" / "m.txt").string();
  client->config().WendleDir = (dir / "unused").string() + "/";
  type("#movie " + path);
  EXPECT_EQ(screen(), "#movie to `" + path + "' active, `#movie' ends.\r\n");
  EXPECT_TRUE(std::filesystem::exists(path));
  // An absolute name must not cause the data directory to be created.
  EXPECT_FALSE(std::filesystem::exists(dir / "unused"));
}

TEST(LogFilePath, AbsoluteAsGivenOtherwiseInTheDataDirectory) {
  // An empty directory adds no slash, which would turn the name into /x.txt.
  EXPECT_EQ(log_file_path("", "x.txt"), "x.txt");
  EXPECT_EQ(log_file_path("/d", "x.txt"), "/d/x.txt");
  EXPECT_EQ(log_file_path("/d/", "/abs/x.txt"), "/abs/x.txt");
}

TEST_F(LogCommands, RecordKeepsEveryTypedLineAsTyped) {
  type("#record r.txt");
  type("say a\\b \\\\ c|n");
  type("");
  type("#print \\x");
  type("#record");
  type("not recorded");
  // Backslashes are neither doubled nor dropped, and an empty line is kept as an empty line. The
  // #record that ends the log is still written, because the line is recorded before it is carried
  // out.
  EXPECT_EQ(file("r.txt"), "say a\\b \\\\ c|n\n\n#print \\x\n#record\n");
}

TEST(TypedLine, AsTypedUndoesTheDoublingOfTheEnterPath) {
  for (char separator : {'|', ';', '~'}) {
    const std::string s(1, separator);
    // Only the round trip is checked: doubling and then undoing, with the same separator, must
    // give the line back. Runs of one, two and three backslashes before a separator are included
    // because there a typed backslash is easiest to confuse with an added one.
    const std::vector<std::string> lines = {
        "", "plain", "a\\b", "\\\\\\", "end\\", "#cmd \\x \\\\", "\\#x", "#", "\\",
        // Runs of backslashes before the separator, at the start and further on.
        "\\" + s + "x", "\\\\" + s + "x", "\\\\\\" + s, s + "\\" + s,
        "a\\" + s + "b", "a\\\\" + s + "b", "a\\\\\\" + s + "\\",
    };
    for (const std::string& line : lines)
      EXPECT_EQ(typed_line_as_typed(double_typed_backslashes(line, separator), separator), line)
          << line << " with " << separator;
  }
}

TEST_F(LogCommands, RecordTakesLinesFromTheKeyboard) {
  UserInput& input = client->input();
  input.select_local_discipline();
  type("#record r.txt");
  // Each \r is the Enter key, so the lone one records an empty line. These lines pass through the
  // keyboard path, yet the file must hold the backslashes in the number typed.
  for (const char* keys : {"say \\o/\r", "\r", "\\\\|x\r", "#record\r"}) input.discipline_input(keys);
  EXPECT_EQ(file("r.txt"), "say \\o/\n\n\\\\|x\n#record\n");
}

}  // namespace
}  // namespace zelbar::testing
