// The input line of a UTF-8 session on the real terminal: East Asian wide
// characters take two cells and combining marks none, so moving, erasing
// and inserting over them must count cells as the terminal does, or the
// screen and the line drift apart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "terminal/cell_text.h"
#include "terminal/terminal.h"
#include "terminal/terminal_rig.h"

namespace zelbar::testing {
namespace {


// The echo goes to the terminal, and the cursor operations act on it.
class RealTerminal : public ScreenSink, public InputTerminal {
 public:
  explicit RealTerminal(Terminal& terminal) : terminal_(terminal) {}
  void terminal_flush(const unsigned char* bytes, std::size_t count) override { terminal_.terminal_flush(bytes, count); }
  void terminal_move_cursor(int n) override { terminal_.terminal_move_cursor(n); }
  void terminal_insert_cells(int n) override { terminal_.terminal_insert_cells(n); }
  void paste_clipboard() override {}

 private:
  Terminal& terminal_;
};

constexpr int kColumns = 20;

class WideCharacterTest : public InputFixture {
 protected:
  WideCharacterTest() {
    client->config().CharacterSet = "UTF-8";
    terminal_ = std::make_unique<Terminal>(platform, client->config(), host_);
    terminal_->terminal_resize(4, kColumns, 10);
    screen_ = std::make_unique<RealTerminal>(*terminal_);
    client->set_screen_sink(screen_.get());
    input().set_terminal(screen_.get());
    input().select_local_discipline();
  }
  std::string row() const { return row_text(terminal_->row_cells(terminal_->screen_top()), kColumns, false, terminal_->cell_extras()); }
  int column() const { return terminal_->cursor_x(); }

  RecordingTerminalHost host_;
  std::unique_ptr<Terminal> terminal_;
  std::unique_ptr<RealTerminal> screen_;
};

struct WideCase {
  const char* name;
  std::vector<std::string_view> keystrokes;
  const char* shown;  // the row, and the line's text
  int column;         // the screen cursor
};

TEST_F(WideCharacterTest, EditingOverWideCharactersAndMarksKeepsScreenAndLineTogether) {
  const std::string_view han = "\xE6\xBC\xA2", zi = "\xE5\xAD\x97", acute = "\xCC\x81";
  const std::string_view kBs = "\x7f", kCtrlW = "\x17";
  const WideCase cases[] = {
      {"typed", {"a", han, "b"}, "a\xE6\xBC\xA2" "b", 4},
      {"left over a wide character", {"a", han, "b", kLeft, kLeft}, "a\xE6\xBC\xA2" "b", 1},
      {"insert before a wide character", {"a", han, "b", kLeft, kLeft, "X"}, "aX\xE6\xBC\xA2" "b", 2},
      {"insert a wide character a byte per keystroke", {"a", "b", kLeft, "\xE6", "\xBC", "\xA2"},
       "a\xE6\xBC\xA2" "b", 3},
      {"backspace over a wide character", {han, zi, kBs}, "\xE6\xBC\xA2", 2},
      {"backspace in the middle", {"a", han, "b", kLeft, kBs}, "ab", 1},
      {"delete a wide character", {han, zi, kHome, kDelete}, "\xE5\xAD\x97", 0},
      {"right over a wide character", {han, zi, kHome, kRight, "X"}, "\xE6\xBC\xA2X\xE5\xAD\x97", 3},
      {"overtype a wide character", {"a", han, "b", kLeft, kLeft, kInsert, "X", kInsert}, "aXb", 2},
      {"overtype with a wide character", {"a", "b", "c", kHome, kInsert, han, kInsert}, "\xE6\xBC\xA2" "bc", 2},
      {"erase a word of wide characters", {"g", "o", " ", han, zi, kCtrlW}, "go ", 3},
      {"a mark goes with its base", {"e", acute, "x", kLeft, kLeft, "X"}, "Xe\xCC\x81x", 1},
      {"backspace takes the base and its mark", {"a", "e", acute, kBs}, "a", 1},
  };
  for (const WideCase& c : cases) {
    key("\x15");
    for (std::string_view k : c.keystrokes) key(k);
    EXPECT_EQ(line().text(), c.shown) << c.name;
    const std::string shown = c.shown;
    EXPECT_EQ(row(), shown.substr(0, shown.find_last_not_of(' ') + 1)) << c.name;
    EXPECT_EQ(column(), c.column) << c.name;
  }
  key("\x15");
  EXPECT_EQ(row(), "") << "^U erases every cell";
  EXPECT_EQ(column(), 0);
}

// History brings back a line of wide characters over a shorter one: the
// line is replaced cell for cell.
TEST_F(WideCharacterTest, ALineReplacedByHistoryCountsWideCells) {
  keys("ab");
  key("\r");
  input().discipline_input("\xE6\xBC\xA2\xE5\xAD\x97");
  key("\r");
  key(kUp);
  EXPECT_EQ(row_text(terminal_->row_cells(terminal_->screen_top() + 2), kColumns, false, terminal_->cell_extras()), "\xE6\xBC\xA2\xE5\xAD\x97");
  key(kUp);
  EXPECT_EQ(row_text(terminal_->row_cells(terminal_->screen_top() + 2), kColumns, false, terminal_->cell_extras()), "ab");
  EXPECT_EQ(terminal_->cursor_x(), 2);
}

// A redraw longer than the screen buffer is interpreted in pieces while the
// line is half changed: the cursor must stay where the redrawn text goes on
// (going back into the line between pieces drew the rest in the wrong
// cells, and measuring a half-changed line read past its end).
TEST_F(WideCharacterTest, ARedrawLongerThanTheScreenBufferLandsWhereTheLineIs) {
  constexpr int kLength = 3010, kAt = 100;
  constexpr int kRows = kLength / kColumns + 2;
  terminal_->terminal_resize(kRows, kColumns, 10);
  const std::string_view home = "\x1b[H";  // the line starts at the top, whole on the screen
  terminal_->terminal_flush(reinterpret_cast<const unsigned char*>(home.data()), home.size());
  std::string line;
  for (int i = 0; i < kLength; ++i) line += static_cast<char>('a' + i % 26);
  keys(line);
  for (int i = kAt; i < kLength; ++i) key(kLeft);
  keys("X");
  line.insert(kAt, "X");
  ASSERT_EQ(input().line().text(), line);
  std::string shown;
  for (int r = 0; r < kRows; ++r)
    shown += row_text(terminal_->row_cells(terminal_->screen_top() + r), kColumns, false, terminal_->cell_extras());
  EXPECT_EQ(shown.substr(0, line.size()), line);
}

// A line that ends at the margin leaves the terminal waiting to wrap: the
// first move back lands on the line's last cell, and text typed after moving
// back goes where the line says.
TEST_F(WideCharacterTest, ALineEndingAtTheMarginIsEditedInItsOwnCells) {
  const std::string_view home = "\x1b[H";
  terminal_->terminal_flush(reinterpret_cast<const unsigned char*>(home.data()), home.size());
  std::string line;
  for (int i = 0; i < 2 * kColumns; ++i) line += static_cast<char>('a' + i % 26);
  keys(line);
  for (int i = 0; i < 10; ++i) key(kLeft);
  keys("X");
  const int at = 2 * kColumns - 10;
  line.insert(at, "X");
  std::string shown;
  for (int r = 0; r < 3; ++r)
    shown += row_text(terminal_->row_cells(terminal_->screen_top() + r), kColumns, false, terminal_->cell_extras());
  EXPECT_EQ(shown.substr(0, line.size()), line);
  EXPECT_EQ(terminal_->cursor_x(), (at + 1) % kColumns);
}

}  // namespace
}  // namespace zelbar::testing
