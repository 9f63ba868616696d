// Hostile or broken host output: huge and numerous parameters, endless
// strings, any cut between flushes, answers echoed straight back.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "terminal_rig.h"

namespace zelbar::testing {
namespace {

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(TerminalBadInput, HugeParametersSaturate) {
  TerminalRig rig(10, 4, 5);
  rig.push("\e[99999999999999999999999;99999999999999999999H");
  EXPECT_EQ(rig.terminal.cursor_x(), 9);
  EXPECT_EQ(rig.terminal.cursor_y(), 3);
  // 4294967296 is 2^32, so 32-bit wrapping would turn the two counts into 0 and 1 and move the
  // cursor a single cell each way, from (9,3) to (8,2). Saturated counts reach the edges at (0,0)
  // instead.
  rig.push("\e[4294967296A\e[4294967297D");
  EXPECT_EQ(rig.terminal.cursor_x(), 0);
  EXPECT_EQ(rig.terminal.cursor_y(), 0);
  // Each count is far larger than the screen, so the inserts, deletes and erases must clamp it to
  // the room there is.
  rig.push("abc\e[1;1H\e[99999999999@\e[99999999999P\e[99999999999X\e[99999999999L\e[99999999999M");
  EXPECT_TRUE(rig.terminal.invariants_hold());
  EXPECT_EQ(rig.screen_lines(), (std::vector<std::string>{"", "", "", ""}));
}

TEST(TerminalBadInput, ParametersBeyondThirtyTwoAreCountedNotStored) {
  TerminalRig rig(10, 2, 0);
  rig.push("\e[" + repeat("31;", 40) + "1mX");
  // The 33rd and later parameters (the bold among them) are not stored.
  EXPECT_EQ(rig.terminal.screen_cell(0, 0) & ~CELL_CHAR, 0x00091000u);
  // 62 parameters are sent and 32 kept. The answer to the query that follows leaves out the first,
  // 50, and gives the other 31, with 123456 saturated to 65535.
  rig.push("\e[50;" + repeat("123456;", 60) + "7\"p\e[c");
  const std::string answer = rig.host.all_typed();
  EXPECT_EQ(answer, "\e[?" + repeat("65535;", 30) + "65535c");
  // More than two parameters: the margins stay.
  rig.push("\e[1;2;3r");
  EXPECT_EQ(rig.terminal.bottom_margin(), 1);
}

TEST(TerminalBadInput, EndlessOscStringIsCut) {
  TerminalRig rig(10, 2, 0);
  // The title keeps the first 2048 characters and the rest is swallowed up to the bell. If the
  // parser left the string early, the surplus would print before ok.
  rig.push("\e]2;" + std::string(100000, 'x') + "\aok");
  EXPECT_EQ(rig.platform.title, std::string(2048, 'x'));
  EXPECT_EQ(rig.screen_lines()[0], "ok");
}

TEST(TerminalBadInput, EndlessIntermediatesNeverMatch) {
  TerminalRig rig(10, 2, 0);
  // The X shows that the parser is back in plain text after both malformed sequences, and neither
  // may pass for the private mode it resembles.
  rig.push("\e[" + std::string(10000, '?') + "47h\e[?" + std::string(5, '"') + "1hX");
  EXPECT_FALSE(rig.terminal.alt_screen_active());
  EXPECT_FALSE(rig.terminal.app_cursor_keys());
  EXPECT_EQ(rig.screen_lines()[0], "X");
}

TEST(TerminalBadInput, OutputBeforeTheFirstResizeIsDropped) {
  RecordingPlatform platform;
  SessionConfig config;
  RecordingTerminalHost host;
  Terminal terminal(platform, config, host);
  const std::string bytes = "abc\e[6n\x05";
  terminal.terminal_flush(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  terminal.terminal_refresh();
  terminal.terminal_move_cursor(5);
  terminal.terminal_insert_cells(-3);
  EXPECT_TRUE(host.typed.empty());
  EXPECT_EQ(terminal.rows(), -1);
  EXPECT_TRUE(terminal.invariants_hold());
}

// Answers that the line discipline echoes straight back into the screen
// wait until the flush is over: typed in its middle they would re-enter the
// interpreter (and the input line and engine buffers above it).
class EchoingHost : public RecordingTerminalHost {
 public:
  void send_typed(const unsigned char* bytes, std::size_t count) override {
    RecordingTerminalHost::send_typed(bytes, count);
    if (terminal) terminal->terminal_flush(bytes, count);
  }
  // Set after construction, because the Terminal takes the host in its constructor; while it is
  // null nothing is echoed.
  Terminal* terminal = nullptr;
};

TEST(TerminalBadInput, AnswersEchoedBackComeAfterTheFlush) {
  RecordingPlatform platform;
  SessionConfig config;
  EchoingHost host;
  Terminal terminal(platform, config, host);
  host.terminal = &terminal;
  terminal.terminal_resize(3, 20, 0);
  // The literal is split so that b is not read as one more hex digit of \x05. The report says
  // column 3 because only a and b are on the row when \e[6n is met, though it is typed after c is
  // drawn. Echoed back, Zelbar prints and the report itself shows nothing.
  const std::string bytes = "a\x05" "b\e[6nc";
  terminal.terminal_flush(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  EXPECT_TRUE(host.typed.empty()) << "nothing is typed inside the flush";
  terminal.terminal_deliver_answers();
  std::string row;
  for (int x = 0; x < 20; ++x) row.push_back(static_cast<char>(cell_char(terminal.screen_cell(x, 0))));
  EXPECT_EQ(row, "abcZelbar           ");
  EXPECT_EQ(host.all_typed(), "Zelbar\e[1;3R");
  EXPECT_TRUE(terminal.invariants_hold());
}

// A stream that touches most of the interpreter.
std::string mixed_stream() {
  // The literal is split after \x9b because the 2 would be taken into the hex escape. No NUL may
  // be added, since the string is built from a C literal and would end there.
  return "Hello\e[1;31m world\e[0m\r\n\e[2;5r\e[?6h\e[3;4Hx\e[?6l\e(0lqk\e(B\e)A\x0e#\x0f"
         "\e[4h12\e[4l\e[2@\e[1P\e[2X\e#6wide\e#3top\r\n\e#4bot\e[?47halt\e[2J\e[?47l"
         "\e]0;title\a\e]2;t2\e\\\e]P3ff8800\e[5;1H\e[L\e[M\e7\e[10;10H\e8\e[s\e[u"
         "\t\tT\eH\e[g\e[3g\tU\e[?7labcdefghijklmnopqrstuvwxyz0123456789\e[?7h"
         "\e[?2l\eY$'v\eA\eC\e<\e[6n\e[c\x05\e[5n\e[0x\e[=1L\e[44m\e[K\e[=0L\e[K"
         "\e[50;1;2\"p\e[c\e[\"p\e[12h\e[12l\e]W7;xyz\a\xe9\x9b" "2J\xa0\e[99;99H\n\n\n\e[r"
         "line\vvt\fff\e[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;23;24;25;26;27;28;29;30;31;32;33;34m!"
         "\e[H\e[3J\e[1J\e[0J\e[2K\e[1K\eM\eM\eD\eE\ec after reset";
}

std::string snapshot(TerminalRig& rig) {
  std::string all;
  // y starts at minus screen_top, which is row 0 of the store, so the scrollback is compared as
  // well as the screen. The inner loop goes on to x == cols because the cell past the last column
  // holds what belongs to the whole row, such as its line size.
  for (int y = -rig.terminal.screen_top(); y < rig.terminal.rows(); ++y) {
    const Cell* cells = rig.terminal.row_cells(rig.terminal.screen_top() + y);
    // Drawn, with the mark: the extras indices themselves may differ.
    for (int x = 0; x <= rig.terminal.cols(); ++x) {
      const CellExtras& extras = rig.terminal.cell_extras();
      const CellBits drawn = extras.drawn(cells[x]);
      all += std::to_string(static_cast<unsigned long long>(drawn >> 64)) + ":" +
             std::to_string(static_cast<unsigned long long>(drawn)) + ":" + std::to_string(extras.mark(cells[x])) + ",";
    }
    all += "\n";
  }
  all += "cursor " + std::to_string(rig.terminal.cursor_x()) + "," + std::to_string(rig.terminal.cursor_y());
  all += " answers " + rig.host.all_typed() + " title " + rig.platform.title + " log " + rig.host.logged;
  return all;
}

TEST(TerminalBadInput, AnyCutOfTheStreamGivesTheSameScreen) {
  const std::string stream = mixed_stream();
  TerminalRig whole(16, 6, 4);
  whole.push(stream);
  const std::string expected = snapshot(whole);
  // Cuts at 0 and at the full length are left out, as they would only add an empty push to the
  // whole one.
  for (std::size_t cut = 1; cut < stream.size(); ++cut) {
    TerminalRig rig(16, 6, 4);
    rig.push(stream.substr(0, cut));
    rig.push(stream.substr(cut));
    ASSERT_EQ(snapshot(rig), expected) << "cut at " << cut;
  }
  // The fixed seed gives the same pieces on each run, so a failing round can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    TerminalRig rig(16, 6, 4);
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t n = 1 + random() % 9;
      rig.push(stream.substr(at, n));
      at += n;
    }
    ASSERT_EQ(snapshot(rig), expected) << "round " << round;
  }
}

TEST(TerminalBadInput, EveryStreamCutIsSafeOnATinyScreen) {
  const std::string stream = mixed_stream();
  for (std::size_t cut = 0; cut < stream.size(); cut += 7) {
    TerminalRig rig(1, 1, 0);
    rig.push(stream.substr(0, cut));
    // terminal_resize takes rows before columns, the reverse of TerminalRig: 3 rows of 2 columns
    // here. It falls between the two halves, so the parser may be inside a sequence when the size
    // changes.
    rig.terminal.terminal_resize(3, 2, 1);
    rig.push(stream.substr(cut));
    rig.terminal.terminal_resize(1, 1, 0);
    ASSERT_TRUE(rig.terminal.invariants_hold()) << cut;
    rig.terminal.terminal_refresh();
  }
}

}  // namespace
}  // namespace zelbar::testing
