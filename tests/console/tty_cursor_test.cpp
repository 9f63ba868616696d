// The cursor keeping of zelbar-cli on a real terminal: what it writes for
// the input line's moves, deletions and backspaces, and where it believes
// the cursor is after any text.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "console/output_buffer.h"
#include "console/tty_cursor.h"

namespace zelbar {
namespace {

// A TtyCursor writing into a socket pair, so the test reads back exactly
// the bytes and the number of writes.
class TtyFixture {
 public:
  explicit TtyFixture(int columns, bool newline_returns = true, const OutputEncoder* encoder = nullptr) {
    socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds_);
    out_ = std::make_unique<OutputBuffer>(fds_[0]);
    tty_ = std::make_unique<TtyCursor>(*out_, columns, newline_returns, encoder);
  }
  ~TtyFixture() {
    close(fds_[0]);
    close(fds_[1]);
  }
  TtyCursor& tty() { return *tty_; }
  OutputBuffer& out() { return *out_; }
  // What was written since the last call, one string per write.
  std::vector<std::string> writes() {
    out_->flush();
    std::vector<std::string> result;
    char buffer[1 << 17];
    for (ssize_t n; (n = recv(fds_[1], buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
      result.emplace_back(buffer, static_cast<std::size_t>(n));
    return result;
  }
  std::string written() {
    std::string all;
    for (const std::string& w : writes()) all += w;
    return all;
  }

 private:
  int fds_[2] = {-1, -1};
  std::unique_ptr<OutputBuffer> out_;
  std::unique_ptr<TtyCursor> tty_;
};

TEST(TtyCursor, InputLineOperationsCrossRowEdgesWithAbsoluteMoves) {
  // 10 columns; "> " then the typed text, as the input line echoes it.
  struct Case {
    const char* name;
    std::string before;  // written first
    int move;            // then terminal_move_cursor, unless 0
    int cells;           // then terminal_insert_cells, unless 0
    std::string after;   // then written
    std::string expected;  // what the operations and `after` wrote
  } cases[] = {
      {"a move within the row stays relative-free", "> abcdef", -3, 0, "", "\x1b[6G"},
      {"back over the row edge goes up a row", "> abcdefghijkl", -6, 0, "", "\x1b[1A\x1b[9G"},
      {"back many rows", "> " + std::string(35, 'x'), -30, 0, "", "\x1b[3A\x1b[8G"},
      {"forward onto the next row by line feed", "> abcdefghijkl\x1b[1A\x1b[9G", 6, 0, "", "\n\x1b[5G"},
      {"from the margin with the wrap to come", "> abcdefgh", -1, 0, "", "\x1b[10G"},
      {"a backspace at the start of a wrapped row", "> abcdefghi", 0, 0, "\b \b\b \b",
       "\b \b\x1b[A\x1b[10G \x1b[10G"},
      {"a backspace at the margin", "> abcdefgh", 0, 0, "\b \b", "\x1b[10G \x1b[10G"},
      {"a backspace at the start of a fresh line is the terminal's", "abc\r\n", 0, 0, "\b", "\b"},
      {"cells deleted within the row", "> abcdef\b\b\b", 0, -3, "", "\x1b[3P"},
      {"cells deleted past the row erase to the end", "> abcdefghijkl\x1b[1A\x1b[9G", 0, -6, "", "\x1b[J"},
      {"cells inserted", "> ab", 0, 2, "", "\x1b[2@"},
      {"a line feed returns the carriage", "ab", 0, 0, "\ncd\r\n", "\r\ncd\r\n"},
      {"colour and titles take no cells", "\x1b[1;31m> ab\x1b]0;title\x07\x1b]2;x\x1b\\cd", -2, 0, "", "\x1b[5G"},
  };
  for (const Case& c : cases) {
    TtyFixture f(10);
    f.tty().write(c.before);
    f.written();
    if (c.move) f.tty().terminal_move_cursor(c.move);
    if (c.cells) f.tty().terminal_insert_cells(c.cells);
    f.tty().write(c.after);
    EXPECT_EQ(f.written(), c.expected) << c.name;
  }
}

// The column is followed the same however the text is cut into writes.
TEST(TtyCursor, FollowsTheColumnWhereverTheTextIsCut) {
  const std::string text = "\x1b[1;32mRoom\x1b[0m\r\n\tA \x1b]2;title\x1b\\long line of text \x1b[5Cend\x1b[3D!\b";
  TtyFixture whole(16);
  whole.tty().write(text);
  const std::string expected = whole.written();
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    TtyFixture split(16);
    split.tty().write(text.substr(0, cut));
    split.tty().write(text.substr(cut));
    EXPECT_EQ(split.written(), expected) << cut;
    EXPECT_EQ(split.tty().column(), whole.tty().column()) << cut;
    EXPECT_EQ(split.tty().wrap_pending(), whole.tty().wrap_pending()) << cut;
  }
}

// UTF-8 text (a UTF-8 session on a UTF-8 terminal) is followed by its
// characters' cells, each byte cut anywhere between writes; other text
// takes a cell a byte, as the encoder turns each into one character.
TEST(TtyCursor, Utf8TextTakesTheCellsOfItsCharacters) {
  struct Case {
    const char* name;
    std::string text;
    int column;
  } cases[] = {
      {"accents", "> caf\xC3\xA9", 6},
      {"wide characters take two", "> \xE5\x9C\xB0\xE5\x9B\xB3!", 7},
      {"a combining mark none", "> e\xCC\x81x", 4},
      {"an invalid byte one", "> \xFFx", 4},
      {"a character cut short by a control", "> \xE5\x9C\b", 1},
      {"wide characters across the margin", "> \xE5\x9C\xB0\xE5\x9C\xB0\xE5\x9C\xB0\xE5\x9C\xB0\xE5\x9C\xB0", 2},
  };
  for (const Case& c : cases) {
    for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
      TtyFixture f(10);
      f.tty().set_unconverted_while([] { return true; });
      f.tty().write(c.text.substr(0, cut));
      f.tty().write(c.text.substr(cut));
      EXPECT_EQ(f.tty().column(), c.column) << c.name << ", cut at " << cut;
    }
  }
  TtyFixture latin(10);
  latin.tty().set_unconverted_while([] { return false; });
  latin.tty().write("> \xE5\x9C\xB0");
  EXPECT_EQ(latin.tty().column(), 5);
  // The input line's move back over a wide character is two cells.
  TtyFixture moved(20);
  moved.tty().set_unconverted_while([] { return true; });
  moved.tty().write("> \xE5\x9C\xB0x");
  moved.written();
  moved.tty().terminal_move_cursor(-3);
  EXPECT_EQ(moved.written(), "\x1b[3G");
}

TEST(TtyCursor, ANewWidthRewrapsTheLine) {
  TtyFixture f(10);
  f.tty().write("> " + std::string(13, 'x'));  // 15 cells: row 2, column 5
  EXPECT_EQ(f.tty().column(), 5);
  f.tty().set_columns(20);
  EXPECT_EQ(f.tty().column(), 15);
  f.tty().set_columns(5);
  EXPECT_EQ(f.tty().column(), 4);
  EXPECT_TRUE(f.tty().wrap_pending());
}

TEST(OutputBuffer, WritesOncePerFlushAndAtMostItsLimitAtATime) {
  TtyFixture f(80);
  for (int i = 0; i < 100; ++i) f.out().append("line of text\r\n");
  EXPECT_EQ(f.writes().size(), 1u);
  const std::string big(OutputBuffer::kLimit * 2 + 10, 'x');
  f.out().append(big.substr(0, 10));
  f.out().append(big.substr(10));
  std::vector<std::string> writes = f.writes();
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0].size(), OutputBuffer::kLimit);
  EXPECT_EQ(writes[0] + writes[1] + writes[2], big);
}

}  // namespace
}  // namespace zelbar
