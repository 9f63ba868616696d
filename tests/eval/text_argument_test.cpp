// The argument readers of the "[<|!]{text|(expr)}" commands.
#include "eval/text_argument.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "eval_harness.h"

namespace zelbar::testing {
namespace {

// Feeds arguments to the readers through the engine of EvalFixture and compares the parsed result,
// or the screen after it. The expectations take each call of screen() to give just what was
// printed since the last one, so a step that prints must be checked before the next.
class TextArguments : public EvalFixture {
 protected:
  struct Read {
    bool ok;
    std::string text;
    char mode;
    std::int32_t start, end;
  };
  Read read(const char* argument, bool numbers_allowed = true) {
    // The reader gets a writable copy, because the argument is a literal that must not be changed.
    std::string copy = argument;
    DynString result(engine().strings());
    TextArgument out;
    bool ok = read_text_argument(engine(), copy.data(), result, "print", numbers_allowed, out);
    // The text is copied out while copy and result still exist; both are gone when this returns.
    // After a failure it is left empty, so a failing test should look at ok and not at the other
    // members.
    return {ok, ok ? std::string(out.text) : std::string(), out.mode, out.start, out.end};
  }
  // What "#print" makes of its argument when it has no mode.
  void print(const char* argument) {
    std::string copy = argument;
    DynString result(engine().strings());
    TextArgument out;
    // Nothing is added here on failure, since the reader has already put its error on the screen.
    if (!read_text_argument(engine(), copy.data(), result, "print", true, out)) return;
    engine().screen_print(out.text);
    engine().screen_print("\r\n");
  }
};

constexpr std::int32_t kNoEnd = std::numeric_limits<std::int32_t>::max();

TEST_F(TextArguments, ModesTextsAndRanges) {
  struct Row {
    const char* argument;
    const char* text;
    char mode;
    std::int32_t start, end;
  };
  // Without a range both numbers are 0. An empty first number counts as 1, a missing second one as
  // 0 and an empty second one as kNoEnd, so "|)" gives 1 and 0 but "|2|)" gives 2 and kNoEnd.
  // Plain text keeps its leading blanks, while those before a parenthesis or after the mode are
  // dropped.
  for (const Row& row : std::vector<Row>{
           {"  hello\\=x", "  hello=x", 0, 0, 0},
           {"", "", 0, 0, 0},
           {"<file.txt", "file.txt", '<', 0, 0},
           {"! ls -l", "ls -l", '!', 0, 0},
           {"(1+2)", "3", 0, 0, 0},
           {" (\"a\" + \"b\") ignored", "ab", 0, 0, 0},
           {"(\"\")", "", 0, 0, 0},
           {"<(\"f\"|2|5)", "f", '<', 2, 5},
           {"<(\"f\"||5)", "f", '<', 1, 5},
           {"<(\"f\"|2|)", "f", '<', 2, kNoEnd},
           {"<(\"f\"|3)", "f", '<', 3, 0},
           {"<(\"f\"|)", "f", '<', 1, 0},
           {"!(\"f\"|1+1|2*2)", "f", '!', 2, 4},
       }) {
    Read r = read(row.argument);
    EXPECT_TRUE(r.ok) << row.argument;
    EXPECT_EQ(r.text, row.text) << row.argument;
    EXPECT_EQ(r.mode, row.mode) << row.argument;
    EXPECT_EQ(r.start, row.start) << row.argument;
    EXPECT_EQ(r.end, row.end) << row.argument;
  }
  // Checked once after all rows: a successful read prints nothing.
  EXPECT_EQ(screen(), "");
}

TEST_F(TextArguments, FailuresPrintTheCommandAndTheError) {
  struct Row {
    const char* argument;
    bool numbers_allowed;
    const char* screen;
  };
  // The first row fails only because numbers are not allowed; the same "(1+2)" reads as "3" when
  // they are.
  for (const Row& row : std::vector<Row>{
           {"(1+2)", false, "#print: #error: string expected.\r\n"},
           {"(\"a\"|\"x\")", true, "#print: #error: numeric value expected.\r\n"},
           {"(\"a\"|1|\"x\")", true, "#print: #error: numeric value expected.\r\n"},
           {"(\"a\"|1", true, "#print: #error: missing right parenthesis.\r\n"},
           {"(\"a\"", true, "#print: #error: missing right parenthesis.\r\n"},
           {"(\"a\" x)", true, "#print: #error: operator expected.\r\n"},
           {"(1/0)", true, "#print: #error: division by zero.\r\n"},
           {"(\"a\"|1/0)", true, "#print: #error: division by zero.\r\n"},
       }) {
    EXPECT_FALSE(read(row.argument, row.numbers_allowed).ok) << row.argument;
    EXPECT_EQ(screen(), row.screen) << row.argument;
  }
}

TEST_F(TextArguments, SimpleArguments) {
  std::string plain = "  some \\(text";
  // result and unescaped serve all four calls, so each returned text is compared before the next
  // call gets the buffers.
  DynString result(engine().strings());
  std::string unescaped;
  EXPECT_STREQ(read_simple_argument(engine(), plain.data(), result, unescaped, "put"), "  some (text");
  std::string expression = " (\"a\" * 3)";
  EXPECT_STREQ(read_simple_argument(engine(), expression.data(), result, unescaped, "put"), "aaa");
  std::string number = "(6*7)";
  EXPECT_STREQ(read_simple_argument(engine(), number.data(), result, unescaped, "put"), "42");
  std::string unclosed = "(1";
  // Failure is a null pointer, which a caller can tell from an empty text.
  EXPECT_EQ(read_simple_argument(engine(), unclosed.data(), result, unescaped, "put"), nullptr);
  EXPECT_EQ(screen(), "#put: #error: missing right parenthesis.\r\n");
}

TEST_F(TextArguments, PrintedResultsOfTypedLines) {
  engine().options().set(kOptionInfo, true);
  print("(1+2*3)");
  EXPECT_EQ(screen(), "7\r\n");
  // The variables stay in the engine between steps, so the order matters: $x holds "ab" before "c"
  // is added, and @a holds 5 before it is doubled.
  type("#var $x=(\"ab\")");
  EXPECT_EQ(screen(), "#new variable: `$x'\r\n");
  print("($x+\"c\")");
  EXPECT_EQ(screen(), "abc\r\n");
  type("#(@a=5)");
  EXPECT_EQ(screen(), "#new variable: @a\r\n");
  print("(@a*2)");
  EXPECT_EQ(screen(), "10\r\n");
  print("(1/0)");
  EXPECT_EQ(screen(), "#print: #error: division by zero.\r\n");
}

std::vector<std::string> lines_of(TextSource& source, std::int32_t start = 0, std::int32_t end = 0) {
  std::vector<std::string> lines;
  // Returning true asks for the next line; the range 0, 0 reads the whole source.
  source.read_lines(start, end, [&](std::string_view line) {
    lines.emplace_back(line);
    return true;
  });
  return lines;
}

TEST_F(TextArguments, SourcesReadTheirRange) {
  TextSource source;
  source.open_text("one\ntwo\r\nthree\nfour");
  // Lines count from 1 and the end is included. The "\r" before a line end is dropped, and the
  // last line, which has no "\n", comes without one.
  EXPECT_EQ(lines_of(source, 2, 4), (std::vector<std::string>{"two\n", "three\n", "four"}));
  source.open_text(std::string(10000, 'y') + "\n");
  int count = 0;
  // The 10001 bytes would come in three pieces; the callback returns false at the second, and
  // reading must stop there.
  source.read_lines(0, 0, [&](std::string_view) { return ++count < 2; });
  EXPECT_EQ(count, 2);
}

// Only regular files: a device without end, a FIFO without a writer or a
// directory is refused at once.
TEST_F(TextArguments, OnlyARegularFileIsASource) {
  // The process id keeps test runs at the same time apart, as mkfifo fails on a name that exists.
  std::string fifo = ::testing::TempDir() + "/zelbar_fifo_" + std::to_string(getpid());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path, reason;
  } cases[] = {
      {"/nonexistent/zelbar", "No such file or directory"},
      {"/dev/zero", "not a regular file"},
      {fifo, "not a regular file"},
      {"/", "Is a directory"},
  };
  for (const Case& c : cases) {
    // A new source for each case, so that no reason is left over from the one before.
    TextSource source;
    EXPECT_FALSE(source.open_file(c.path.c_str())) << c.path;
    EXPECT_EQ(source.reason(), c.reason) << c.path;
  }
  unlink(fifo.c_str());
}

// A 0 byte is text like any other: it neither ends a line nor stops the count.
TEST_F(TextArguments, LongLinesComeInPiecesOf4095BytesZeroBytesIncluded) {
  TextSource source;
  source.open_text(std::string(5000, 'x'));
  std::vector<std::size_t> sizes;
  for (const std::string& line : lines_of(source)) sizes.push_back(line.size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{4095, 905}));

  std::string zeros = ::testing::TempDir() + "/zelbar_zeros_" + std::to_string(getpid());
  { std::ofstream(zeros, std::ios::binary) << std::string(10000, '\0'); }
  // The stream above is a temporary that is flushed and closed at the end of its statement, so all
  // 10000 bytes are in the file by now.
  ASSERT_TRUE(source.open_file(zeros.c_str()));
  sizes.clear();
  for (const std::string& line : lines_of(source)) sizes.push_back(line.size());
  // 10000 - 2 * 4095 leaves 1810.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{4095, 4095, 1810}));
  source.close();
  unlink(zeros.c_str());
}

}  // namespace
}  // namespace zelbar::testing
