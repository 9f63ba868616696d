// The state layer alone, fed events rather than bytes: each CSI or ESC case
// answers to its leader, intermediate and final byte together.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "terminal_rig.h"

namespace zelbar::testing {
namespace {

CsiSequence csi(unsigned char leader, std::initializer_list<unsigned> params, unsigned char intermediate,
                unsigned char final_byte, bool malformed = false) {
  CsiSequence s;
  s.leader = leader;
  s.intermediate = intermediate;
  s.final_byte = final_byte;
  s.malformed = malformed;
  s.param_count = 0;
  // param_count doubles as the write index, which is why it is set to 0 first.
  for (unsigned p : params) s.params[s.param_count++] = p;
  // A sequence without parameters still counts one, left at the value CsiSequence gives it.
  if (s.param_count == 0) s.param_count = 1;
  return s;
}

void apply(TerminalRig& rig, const CsiSequence& s) {
  // Hands the sequence straight to the sink, so a failure here points at the state layer and not
  // at the parsing of bytes.
  rig.terminal.apply_events([&](ParserSink& sink) { sink.csi(s); });
}

TEST(TerminalStateLayer, CsiCasesAreKeyedOnLeaderIntermediateAndFinal) {
  struct Case {
    const char* name;
    CsiSequence sequence;
    bool alt_screen, app_cursor;
    int cursor_y;
  };
  // The expected values of the ignored sequences are those of a fresh terminal: main screen,
  // normal cursor keys, row 0. Each ignored case differs from a working one in a single part, such
  // as the '$' that keeps CUD 2 from reaching row 2.
  const Case cases[] = {
      {"DECSET 47", csi('?', {47}, 0, 'h'), true, false, 0},
      {"DECSET 1", csi('?', {1}, 0, 'h'), false, true, 0},
      {"SM 1 is not DECSET 1", csi(0, {1}, 0, 'h'), false, false, 0},
      {"malformed DECSET", csi('?', {47}, 0, 'h', true), false, false, 0},
      {"unknown leader", csi('>', {47}, 0, 'h'), false, false, 0},
      {"CUD", csi(0, {2}, 0, 'B'), false, false, 2},
      {"CUD with an intermediate is nothing", csi(0, {2}, '$', 'B'), false, false, 0},
  };
  for (const Case& c : cases) {
    // A new rig per case, since a mode set by one would otherwise still be on in the next.
    TerminalRig rig(10, 4, 0);
    apply(rig, c.sequence);
    EXPECT_EQ(rig.terminal.alt_screen_active(), c.alt_screen) << c.name;
    EXPECT_EQ(rig.terminal.app_cursor_keys(), c.app_cursor) << c.name;
    EXPECT_EQ(rig.terminal.cursor_y(), c.cursor_y) << c.name;
  }
}

TEST(TerminalStateLayer, PageSizeRequestsByIntermediate) {
  TerminalRig rig(10, 4, 0);
  apply(rig, csi(0, {30}, '*', '|'));  // DECSNLS: rows
  ASSERT_FALSE(rig.platform.size_requests.empty());
  // The request lists columns, then rows. A request does not resize the terminal by itself, so the
  // second one still carries the old 4 rows, not 30.
  EXPECT_EQ(rig.platform.size_requests.back(), (std::vector<int>{10, 30, 0}));
  apply(rig, csi(0, {40}, '$', '|'));  // DECSCPP: columns
  EXPECT_EQ(rig.platform.size_requests.back(), (std::vector<int>{40, 4, 0}));
}

TEST(TerminalStateLayer, EscapesAndPrintsApplyWithoutAParser) {
  TerminalRig rig(10, 4, 0);
  const std::string text = "ab";
  rig.terminal.apply_events([&](ParserSink& sink) {
    // Charsets apply to what is printed after them: "q" is stored with the line drawing flag, and
    // switching G0 back leaves "ab" as plain text.
    sink.esc({'(', '0'});  // SCS: G0 line drawing
    sink.print(reinterpret_cast<const unsigned char*>("q"), 1);
    sink.esc({'(', 'B'});
    sink.print(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    sink.esc({0, 'E'});  // NEL
  });
  EXPECT_TRUE(rig.terminal.screen_cell(0, 0) & ATTR_LINEDRAW);
  EXPECT_EQ(rig.row_text(0).substr(1, 2), "ab");
  // NEL does both halves of a new line: from column 3 of row 0 the cursor goes to column 0 of row
  // 1.
  EXPECT_EQ(rig.terminal.cursor(), (CellPos{0, 1}));
}

}  // namespace
}  // namespace zelbar::testing
