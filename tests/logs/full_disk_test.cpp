// Logs and the definitions file on a disk that is full: every log reports
// its first lost write once and ends saying it is incomplete; a save that
// cannot be written leaves the old definitions file as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "logs_fixture.h"

namespace zelbar::testing {
namespace {

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// "/dev/full" fails every write with ENOSPC, as a full file system does.
class FullDisk : public LogsFixture {
 protected:
  FullDisk() { engine().options().set(kOptionInfo, false); }
  // More than any stdio buffer, so writes fail while the log is open.
  void display_a_lot() {
    for (int i = 0; i < 400; ++i) display("a line of text shown on the screen, number " + std::to_string(i) + "\n");
  }
  const std::string kError = "#error writing file `/dev/full': No space left on device\r\n";
};

TEST_F(FullDisk, EachLogReportsTheFirstLostWriteOnceAndEndsIncomplete) {
  for (std::string log : {"capture", "movie", "record"}) {
    type("#" + log + " /dev/full");
    EXPECT_EQ(screen(), "") << log;
    display_a_lot();
    for (int i = 0; i < 400; ++i) logs().record_line("north, then a long way east and back again");
    std::string shown = screen();
    EXPECT_EQ(count_of(shown, kError), 1u) << log << shown.substr(0, 300);
    type("#" + log);
    EXPECT_EQ(screen(), "#end of " + log + " to file, which is incomplete: No space left on device.\r\n") << log;
  }
}

TEST_F(FullDisk, ALossFoundOnlyWhenClosingIsSaidThen) {
  type("#capture /dev/full");
  display("short\n");
  EXPECT_EQ(screen(), "short\n") << "nothing is said before the loss is known";
  type("#capture");
  EXPECT_EQ(screen(), "#end of capture to file, which is incomplete: No space left on device.\r\n");
  // A new log on a file with room starts complete.
  engine().options().set(kOptionInfo, true);
  type("#capture fine.txt");
  display("kept\n");
  screen();
  type("#capture");
  EXPECT_EQ(screen(), "#end of capture to file.\r\n");
  EXPECT_NE(file("fine.txt").find("kept\n"), std::string::npos);
}

TEST_F(FullDisk, QuittingSaysWhichLogsAreIncomplete) {
  type("#movie /dev/full");
  type("#record " + (dir / "r.txt").string());
  display("x\n");
  screen();
  client->logs().screen().finish();
  EXPECT_EQ(screen(), "#end of movie to file, which is incomplete: No space left on device.\r\n");
}

// A real file system that fills up: a small tmpfs, mounted when the test may.
class FullFileSystem : public LogsFixture {
 protected:
  FullFileSystem() {
    std::filesystem::create_directories(mount_point);
    mounted = ::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~FullFileSystem() override {
    client.reset();  // its files on the tmpfs are closed first
    if (mounted) ::umount2(mount_point.c_str(), MNT_DETACH);
  }
  void fill() {
    std::ofstream filler(mount_point / "filler", std::ios::binary);
    std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }
  std::filesystem::path mount_point = dir / "small";
  bool mounted = false;
};

TEST_F(FullFileSystem, TheDefinitionsFileSurvivesAFailedSaveByteForByte) {
  if (!mounted) GTEST_SKIP() << "mounting a tmpfs needs root; the full-disk cases above still ran";
  const std::string defs = (mount_point / "definitions").string();
  type("#alias kept=yes");
  type("#save " + defs);
  const std::string before = file("small/definitions");
  ASSERT_NE(before.find("#alias kept=yes"), std::string::npos);
  for (int i = 0; i < 2000; ++i) type("#alias lost" + std::to_string(i) + "=" + std::string(60, 'z'));
  fill();
  screen();
  type("#save");
  EXPECT_NE(screen().find("#error: cannot write to temporary file"), std::string::npos);
  EXPECT_EQ(file("small/definitions"), before);

  type("#capture " + (mount_point / "cap.txt").string());
  screen();
  engine().options().set(kOptionInfo, false);
  for (int i = 0; i < 400; ++i) display("more text than the disk holds " + std::to_string(i) + "\n");
  std::string shown = screen();
  EXPECT_EQ(count_of(shown, "#error writing file `" + (mount_point / "cap.txt").string() +
                                "': No space left on device\r\n"),
            1u)
      << shown.substr(0, 300);
}

}  // namespace
}  // namespace zelbar::testing
