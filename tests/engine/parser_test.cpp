// Cutting lines into instructions and running them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "engine/parser.h"
#include "support/client_fixture.h"

namespace zelbar::testing {
namespace {

class Parser : public ClientFixture {
 protected:
  // The first instruction of the text, as find_instruction_end delimits it.
  std::string first_instruction(std::string text) {
    // The end lies behind the separator, so the result includes the "|" when there is one, and is
    // the whole text otherwise.
    return text.substr(0, find_instruction_end(engine(), text));
  }
};

// A separator that is escaped, quoted or inside parentheses or braces does not end an instruction.
// One followed by "#else" does not either while an "#if" is open: with two nested "#if", both
// "#else" branches belong to the first instruction, which ends just before " d".
TEST_F(Parser, FindInstructionEnd) {
  struct Case {
    const char* text;
    const char* first;
  } cases[] = {
      {"n|e|s", "n|"},
      {"say a\\|b", "say a\\|b"},
      {"#if (x) a | #else b | c", "#if (x) a | #else b |"},
      {"#if (x) a | c", "#if (x) a |"},
      {"#if (x) a | #else", "#if (x) a | #else"},
      {"#if (x) #if (y) a | #else b | #else c | d", "#if (x) #if (y) a | #else b | #else c |"},
      {"#alias x=#if (y) a | #else b", "#alias x=#if (y) a | #else b"},
      {"#print (a|b)|x", "#print (a|b)|"},
      {"{n|e}|w", "{n|e}|"},
      {"say \"a|b\"|w", "say \"a|b\"|"},
      {"   ", "   "},
  };
  for (const Case& c : cases) EXPECT_EQ(first_instruction(c.text), c.first) << c.text;
}

// An empty instruction still sends an empty line, so "n||e" gives three lines. Text after a
// closing brace is dropped, and a count repeats the whole block in order: n, e, n, e.
TEST_F(Parser, TypedLinesSendEachInstruction) {
  struct Case {
    const char* line;
    const char* sent;
  } cases[] = {
      {"n|e|s", "n\ne\ns\n"},
      {"n||e", "n\n\ne\n"},
      {"   ", "   \n"},
      {"{n|e}", "n\ne\n"},
      {"{n|e} x", "n\ne\n"},
      {"say \"quoted | text\"", "say \"quoted | text\"\n"},
      {"#3 look", "look\nlook\nlook\n"},
      {"#2 {n|e}", "n\ne\nn\ne\n"},
  };
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(sent(), c.sent) << c.line;
    EXPECT_EQ(screen(), "") << c.line;  // typed lines and repetitions are silent
  }
}

TEST_F(Parser, TheServerReceivesTypedTextAsTyped) {
  // A typed line keeps its backslashes (the Enter path doubles them), except
  // one before the separator, which keeps the separator in the text.
  type("say a\\b|c\\|d");
  EXPECT_EQ(sent(), "say a\\b\nc|d\n");
  std::string line = "say a\\|b";
  run_typed_line(engine(), line.data());
  EXPECT_EQ(sent(), "say a|b\n");
}

// A count of 0 is taken as a command name, and 99999999999 is refused because it does not fit in
// 32 bits. Command names are matched with their case. Abbreviations of "#quit", or an argument
// after it, give a message and do not quit.
TEST_F(Parser, MessagesForBadInstructions) {
  struct Case {
    const char* line;
    const char* screen;
  } cases[] = {
      {"{n|e", "#error: missing right parenthesis.\r\n"},
      {"#0 look", "#unknown wendle command `0'\r\n"},
      {"#99999999999 x", "#bogus repeat count\r\n"},
      {"#ALIAS", "#unknown wendle command `ALIAS'\r\n"},
      {"#q", "#you have to write '#quit' - no less, to quit!\r\n"},
      {"#qu x", "#you have to write '#quit' - no less, to quit!\r\n"},
      {"#quit now", "#quit: spurious argument?\r\n"},
  };
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(screen(), c.screen) << c.line;
    EXPECT_EQ(sent(), "") << c.line;
  }
}

// Text and line end sent apart left the line end waiting for the
// acknowledgement of the text (about 40 ms on every typed line).
TEST_F(Parser, EachSentLineIsOneSendWithItsLineEnd) {
  type("n|s|say hi");
  // sends keeps the calls apart, whereas sent() joins their bytes and could not show a line end
  // that was sent separately.
  EXPECT_EQ(connection.sends, (std::vector<std::string>{"n\n", "s\n", "say hi\n"}));
}

// An unknown name prints its message without stopping the line, unlike the missing parenthesis in
// the next test.
TEST_F(Parser, AnUnknownCommandDoesNotStopTheLine) {
  type("#nosuch|look");
  EXPECT_EQ(screen(), "#unknown wendle command `nosuch'\r\n");
  EXPECT_EQ(sent(), "look\n");
}

TEST_F(Parser, AnErrorStopsTheRestOfTheLineButNotTheNext) {
  type("{n|n");
  type("w");
  EXPECT_EQ(sent(), "w\n");
  type("{unclosed|e");
  // The screen was not read after the first line, so the messages of both unclosed lines are here.
  EXPECT_EQ(screen(), "#error: missing right parenthesis.\r\n#error: missing right parenthesis.\r\n");
}

TEST_F(Parser, EchoShowsTextThatNonSilentInstructionsSend) {
  std::string body = "look";
  run_instruction(engine(), body.data(), false, false, false);
  EXPECT_EQ(screen(), "[look]\r\n");
  type("#option -echo");
  EXPECT_EQ(screen(), "#option echo is now off.\r\n");
  run_instruction(engine(), body.data(), false, false, false);
  EXPECT_EQ(screen(), "");
  EXPECT_EQ(sent(), "look\nlook\n");
}

TEST_F(Parser, PrefixesSelectTheFirstCommandInTableOrder) {
  type("#o");  // "#option" lists the options
  // Comparing the first 8 characters is enough to tell which command ran and leaves the list of
  // options free to change.
  EXPECT_EQ(screen().substr(0, 8), "#option ");
  type("#quit");
  // Quitting is a request to the platform, which the test platform just counts.
  EXPECT_EQ(platform.close_requests, 1);
}

TEST_F(Parser, DebugShowsEachInstructionInABoxBeforeItRuns) {
  type("#option +debug");
  type("n|e");
  // The indexing below needs both boxes, so the test ends here if there are fewer.
  ASSERT_EQ(platform.boxes.size(), 2u);
  EXPECT_EQ(platform.boxes[0].caption, "parsing");
  EXPECT_EQ(platform.boxes[0].text, "#parsing: n\n");
  EXPECT_EQ(platform.boxes[1].text, "#parsing: e\n");
}

// The result is the text still to run, without the separator that was consumed. It is optional, so
// it is checked before it is read.
TEST_F(Parser, TheCallersTextIsRestored) {
  std::string line = "a|b|c";
  std::optional<std::string_view> next = run_instruction(engine(), line, true, false, false);
  EXPECT_EQ(line, "a|b|c");
  ASSERT_TRUE(next);
  EXPECT_EQ(*next, "b|c");
}

// A text on a page the process may only read, so that any write into it,
// even one undone before the parser returns, ends the test with a fault.
class ReadOnlyText {
 public:
  // Every failure returns early with page_ still null, which ok() reports.
  explicit ReadOnlyText(std::string_view text) : size_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
    // One byte must remain for the terminating zero: a page of 4096 bytes takes a text of at most
    // 4095.
    if (text.size() >= size_) return;
    void* page = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) return;
    std::memcpy(page, text.data(), text.size());  // the zeroed page terminates it
    // The page must be filled before it is protected. If protecting fails it is released here,
    // because page_ is not set yet and the destructor would not release it.
    if (mprotect(page, size_, PROT_READ) != 0) {
      munmap(page, size_);
      return;
    }
    page_ = static_cast<const char*>(page);
    length_ = text.size();
  }
  ~ReadOnlyText() {
    if (page_) munmap(const_cast<char*>(page_), size_);
  }
  // A copy would hold the same page and unmap it a second time.
  ReadOnlyText(const ReadOnlyText&) = delete;
  ReadOnlyText& operator=(const ReadOnlyText&) = delete;
  bool ok() const { return page_ != nullptr; }
  // The view is valid only as long as this object lives.
  std::string_view view() const { return {page_, length_}; }

 private:
  std::size_t size_;
  const char* page_ = nullptr;
  std::size_t length_ = 0;
};

// The cases cover instructions that run other text: blocks, counts, "#if", "#do", "#for", alias
// calls, variables and "#nice". The trailing "w" in most of them shows that the outer line goes on
// after the nested part. The branch of "#if" is echoed, while the "w" typed after it is not.
TEST_F(Parser, NestedInstructionsNeverWriteIntoTheTextTheyRead) {
  struct Case {
    const char* line;
    const char* sent;
    const char* screen;
  } cases[] = {
      {"{n|{e|s}}|w", "n\ne\ns\nw\n", ""},
      {"{  |n}", "  \nn\n", ""},
      {"#2 {n|e}|w", "n\ne\nn\ne\nw\n", ""},
      {"#if (0) n | #else {s|e}|w", "s\ne\nw\n", "[s]\r\n[e]\r\n"},
      {"#do (2) {#print (\"x\")|n}|w", "n\nn\nw\n", "x\r\nx\r\n"},
      {"#for (@1 = 0| @1 < 2| @1 = @1 + 1) #print (@1)|w", "w\n", "0\r\n1\r\n"},
      {"#alias go=#print $1-$2|go a b|w", "w\n", "#new alias: go=#print $1-$2\r\na-b\r\n"},
      {"#var $1 = (\"v\")|#print ($1)|#print say a\\|b", "", "v\r\nsay a|b\r\n"},
      {"#nice 3 #print {a|b}|w", "w\n", "{a|b}\r\n"},
  };
  for (const Case& c : cases) {
    // Each case gets a page of its own, released at the end of its round.
    ReadOnlyText text(c.line);
    ASSERT_TRUE(text.ok());
    run_line(engine(), text.view(), true);
    EXPECT_EQ(text.view(), c.line);
    EXPECT_EQ(sent(), c.sent) << c.line;
    EXPECT_EQ(screen(), c.screen) << c.line;
  }
}

}  // namespace
}  // namespace zelbar::testing
