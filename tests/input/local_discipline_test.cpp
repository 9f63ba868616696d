// The local line discipline: keystrokes in, the input line, the screen and
// what reaches the server out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "input/local_discipline.h"
#include "input_fixture.h"
#include "links/connection_backend.h"

namespace zelbar::testing {
namespace {

// Feeds keystrokes and server text to a client and compares what comes out on three sides: the
// input line's text and cursor, the rows and cursor column of the model terminal, and the bytes or
// special codes that reach the connection. key() passes one sequence and then flushes the screen,
// keys() passes each character on its own, and receive() brings in server text. The line, the
// screen and the settings live through a whole test, so the tables clear the line with ^U or end
// it with Return between cases. echoed() returns what was written since its last call, so a call
// whose result is dropped sets a new starting point.
class LocalDisciplineTest : public InputFixture {
 protected:
  // The screen shows the line, and its cursor is the line's cursor.
  void expect_line(const std::string& text, int cursor, const std::string& context) {
    // The column equals the cursor only while the line starts at column 0 and each byte shows in
    // one cell, so tests with control forms or multi-byte characters make their own comparisons.
    EXPECT_EQ(line().text(), text) << context;
    EXPECT_EQ(line().cursor(), cursor) << context;
    // row() drops trailing blanks, so the expected text loses them too. For an empty or all-blank
    // text find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves an empty string.
    EXPECT_EQ(terminal.row(), text.substr(0, text.find_last_not_of(' ') + 1)) << context;
    EXPECT_EQ(terminal.column, cursor) << context;
  }
};

struct EditCase {
  const char* name;
  std::vector<std::string_view> keystrokes;
  const char* text;
  // A byte offset into text, not a count of characters or cells.
  int cursor;
};

TEST_F(LocalDisciplineTest, EditingKeysKeepTheScreenAndTheLineTogether) {
  // The two erasing bytes differ: 0x7f removes the character before the cursor, 0x08 the one under
  // it.
  const std::string_view kCtrlA = "\x01", kCtrlE = "\x05", kCtrlH = "\x08", kCtrlK = "\x0b", kBs = "\x7f";
  const std::string_view a = "a", b = "b", c = "c", d = "d", X = "X", Y = "Y";
  // The last case in steps: "abcd", Home and Right put the cursor at 1, Delete gives "acd", X
  // gives "aXcd", End and backspace give "aXc", and Y ends with "aXcY" and the cursor at 4.
  const EditCase cases[] = {
      {"insert in the middle", {a, b, c, kLeft, kLeft, X}, "aXbc", 2},
      {"overtype", {kInsert, a, b, c, kLeft, kLeft, X}, "aXc", 2},
      {"overtype to the end", {kInsert, a, b, c, kLeft, kLeft, X, Y}, "aXY", 3},
      {"overtype at the end appends", {kInsert, a, b, X}, "abX", 3},
      {"home", {a, b, c, kLeft, kHome}, "abc", 0},
      {"ctrl-a", {a, b, c, kCtrlA}, "abc", 0},
      {"end", {a, b, c, kLeft, kLeft, kEnd}, "abc", 3},
      {"ctrl-e", {a, b, c, kCtrlA, kCtrlE}, "abc", 3},
      {"insert at the start", {a, b, kHome, X}, "Xab", 1},
      {"right", {a, b, c, kHome, kRight}, "abc", 1},
      {"right at the end does nothing", {a, b, kRight}, "ab", 2},
      {"left at the start does nothing", {a, kLeft, kLeft, kLeft}, "a", 0},
      {"backspace at the end", {a, b, c, kBs}, "ab", 2},
      {"backspace in the middle", {a, b, c, d, kLeft, kLeft, kBs}, "acd", 1},
      {"backspace at the start does nothing", {a, b, kHome, kBs}, "ab", 0},
      {"backspace on an empty line", {kBs}, "", 0},
      {"delete in the middle", {a, b, c, d, kLeft, kLeft, kDelete}, "abd", 2},
      {"ctrl-h deletes under the cursor", {a, b, c, kHome, kCtrlH}, "bc", 0},
      {"delete at the end does nothing", {a, b, kDelete}, "ab", 2},
      {"cut at the cursor", {a, b, c, d, kLeft, kLeft, kLeft, kCtrlK}, "a", 1},
      {"ctrl-c is ignored", {a, "\x03", b}, "ab", 2},
      {"edits after edits", {a, b, c, d, kHome, kRight, kDelete, X, kEnd, kBs, Y}, "aXcY", 4},
  };
  for (const EditCase& t : cases) {
    key("\x15");  // ^U: start from an empty line
    for (std::string_view k : t.keystrokes) key(k);
    expect_line(t.text, t.cursor, t.name);
    // ^U empties the line but does not reset overtyping, so a case that pressed Insert must have
    // it switched back or the next case would overwrite instead of insert.
    if (line().insert_mode() == false) key(kInsert);
  }
}

TEST_F(LocalDisciplineTest, AUtf8LineEditsWholeCharactersAndMovesByCells) {
  client->config().CharacterSet = "UTF-8";
  const std::string_view e_acute = "\xC3\xA9", pe = "\xD0\xBF", check = "\xE2\x9C\x93", kBs = "\x7f";
  // Cursors count bytes: "a", two two-byte characters and a three-byte one give 1 + 2 + 2 + 3 = 8.
  // The last expected text is split into two literals because a "b" directly after \xA9 would be
  // read as another hex digit.
  const EditCase cases[] = {
      {"typed as is", {"a", e_acute, pe, check}, "a\xC3\xA9\xD0\xBF\xE2\x9C\x93", 8},
      {"backspace takes the whole last character", {"a", check, kBs}, "a", 1},
      {"left steps over a character", {"a", e_acute, kLeft, "X"}, "aX\xC3\xA9", 2},
      {"right steps over a character", {e_acute, pe, kHome, kRight, "X"}, "\xC3\xA9X\xD0\xBF", 3},
      {"delete under the cursor", {"a", pe, "b", kLeft, kLeft, kDelete}, "ab", 1},
      {"backspace in the middle", {e_acute, pe, "b", kLeft, kBs}, "\xC3\xA9" "b", 2},
  };
  for (const EditCase& t : cases) {
    key("\x15");
    for (std::string_view k : t.keystrokes) key(k);
    EXPECT_EQ(line().text(), t.text) << t.name;
    EXPECT_EQ(line().cursor(), t.cursor) << t.name;
  }
  key("\x15");
  // Drops what the table and the ^U wrote, so the comparison below sees the two keystrokes alone.
  terminal.written.clear();
  key(pe);
  key(kBs);
  // The character is echoed as its bytes (no "<80>" form) and erased as one cell.
  EXPECT_EQ(terminal.written, "\xD0\xBF\b \b");
}

TEST_F(LocalDisciplineTest, EraseWordAndEraseLine) {
  // Nine bytes with two trailing blanks: ^W takes the blanks and the word "at" together and leaves
  // "look ", five bytes.
  keys("look at  ");
  key("\x17");
  expect_line("look ", 5, "^W leaves the space before the word");
  key("\x17");
  expect_line("", 0, "^W on one word empties the line");
  keys("kill the orc");
  // With the cursor before the final "c", ^U must also remove what stands to its right.
  key(kLeft);
  key("\x15");
  expect_line("", 0, "^U from the middle");
  EXPECT_EQ(sent(), "");
}

TEST_F(LocalDisciplineTest, ControlBytesAreInsertedAndShownInTheirVisibleForms) {
  key("\x0e");  // ^N and ^P are bound, but typed they are text
  key("\x10");
  key("\x1b[5~");  // Page Up: its four bytes
  key("\x85");
  key("\xe9");
  // The line keeps the raw bytes; the visible forms exist on the screen alone. Byte 0xe9 is echoed
  // as itself, while 0x85 takes the four cells of "<85>".
  EXPECT_EQ(line().text(), "\x0e\x10\x1b[5~\x85\xe9");
  EXPECT_EQ(echoed(), "^N^P^[[5~<85>\xe9");
  // The first backspace removes the one-cell 0xe9, the second the single byte 0x85 with all four
  // of its cells.
  key("\x7f");
  key("\x7f");
  EXPECT_EQ(terminal.row(), "^N^P^[[5~") << "a wide character is erased whole";
  EXPECT_EQ(sent(), "");
}

// The cursor moves over the cells a character shows in: two for "^N", four
// for "<85>".
TEST_F(LocalDisciplineTest, EditsAmongControlAndWideFormsKeepTheScreenRight) {
  struct Case {
    const char* name;
    std::vector<std::string_view> keystrokes;
    const char* text;
    const char* shown;
    // In cells, not bytes. The starting line shows as "a^Nb<85>c", 1 + 2 + 1 + 4 + 1 = 9 cells for
    // five bytes. In the first case two Lefts pass "c" and "<85>" to reach cell 4, and X moves the
    // cursor to 5.
    int column;
  } cases[] = {
      {"insert before a wide form", {kLeft, kLeft, "X"}, "a\x0e" "bX\x85" "c", "a^NbX<85>c", 5},
      {"delete after a control form", {kHome, kRight, kRight, kDelete}, "a\x0e\x85" "c", "a^N<85>c", 3},
      {"backspace over a wide form", {kLeft, "\x7f"}, "a\x0e" "bc", "a^Nbc", 4},
      {"home and end", {kHome, kEnd}, "a\x0e" "b\x85" "c", "a^Nb<85>c", 9},
  };
  for (const Case& c : cases) {
    key("\x15");
    for (std::string_view k : {"a", "\x0e", "b", "\x85", "c"}) key(k);
    for (std::string_view k : c.keystrokes) key(k);
    EXPECT_EQ(line().text(), c.text) << c.name;
    EXPECT_EQ(terminal.row(), c.shown) << c.name;
    EXPECT_EQ(terminal.column, c.column) << c.name;
  }
}

TEST_F(LocalDisciplineTest, TabInsertsNothingWhetherOrNotItIsBound) {
  keys("ab\t");
  EXPECT_EQ(line().text(), "ab");
  // type() goes round the discipline, so "ab" is still being edited when the second Tab arrives.
  type("#bind Tab=");
  keys("\t");
  EXPECT_EQ(line().text(), "ab");
}

TEST_F(LocalDisciplineTest, AnUnknownCursorSequenceIsReportedThenTyped) {
  key("\x1b[Z");
  // The report starts a row of its own; the three bytes then go into the line as text, with ESC
  // shown as "^[".
  EXPECT_EQ(echoed(), "\r\nis: Z^[[Z");
  EXPECT_EQ(line().text(), "\x1b[Z");
}

TEST_F(LocalDisciplineTest, ReturnRunsTheLineAndEchoesALineEnd) {
  keys("look\r");
  // The server gets a bare LF while the screen gets CR LF.
  EXPECT_EQ(sent(), "look\n");
  EXPECT_EQ(echoed(), "look\r\n");
  EXPECT_EQ(line().text(), "");
  EXPECT_EQ(terminal.row_index, 1);
  // A reference, so the check of next() at the end sees the ring as the second Return leaves it:
  // still 1, since an empty line is not stored.
  const HistoryRing& h = input().history();
  EXPECT_EQ(*h.slot(h.slot_before_next(1)), "look");

  key("\r");  // an empty line: one LF, the engine is not involved
  EXPECT_EQ(sent(), "\n");
  EXPECT_EQ(echoed(), "\r\n");
  EXPECT_EQ(h.next(), 1);
}

TEST_F(LocalDisciplineTest, ReturnDoublesBackslashesSoThatWhatWasTypedIsSent) {
  // The parser takes one backslash off each escape, so a typed a\b is doubled to a\\b and goes out
  // as a\b. In the fourth case the typed text is a backslash and the letter n, not a line end.
  struct Case {
    const char* typed;
    const char* sent;
  } cases[] = {
      {"say a\\b", "say a\\b\n"},
      {"say end\\", "say end\\\n"},
      {"say a\\|b", "say a|b\n"},  // an escaped separator stays one instruction
      {"\\n", "n\n"},              // a leading backslash is never doubled
      {"n|s", "n\ns\n"},
  };
  for (const Case& c : cases) {
    keys(c.typed);
    key("\r");
    EXPECT_EQ(sent(), c.sent) << c.typed;
  }
}

// A plain function, tested without a client. The backslash in "a\|b" is left alone when '|'
// separates instructions and doubled when ';' does; the line that starts with "#alias" passes
// unchanged.
TEST(DoubleTypedBackslashesTest, DoublesAllButTheFirstAndThoseBeforeTheSeparator) {
  struct Case {
    const char* line;
    char separator;
    const char* parser_sees;
  } cases[] = {
      {"a\\b", '|', "a\\\\b"},
      {"#alias x=a\\b", '|', "#alias x=a\\b"},
      {"\\ab", '|', "\\ab"},
      {"a\\|b", '|', "a\\|b"},
      {"a\\;b", ';', "a\\;b"},
      {"a\\|b", ';', "a\\\\|b"},
      {"ab\\", '|', "ab\\\\"},
      {"\\", '|', "\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(double_typed_backslashes(c.line, c.separator), c.parser_sees) << c.line;
}

TEST_F(LocalDisciplineTest, CtrlDSendsTheLineAsItIsOrEndOfFile) {
  key("\x04");
  // On an empty line ^D has no bytes to send, so the end-of-file code goes out instead.
  EXPECT_EQ(connection.specials, std::vector<int>{kSpecialEndOfFile});
  keys("abc");
  key(kLeft);
  key("\x04");
  // The whole line goes out although the cursor stood before "c", and no line end is added.
  EXPECT_EQ(sent(), "abc");
  EXPECT_EQ(line().text(), "");
  EXPECT_EQ(terminal.row(), "abc") << "the bytes stay on the screen";
  // The cursor moves from 2 to the end of the text left behind, so that later output does not
  // overwrite it.
  EXPECT_EQ(terminal.column, 3);
}

TEST_F(LocalDisciplineTest, CtrlZErasesTheLineAndSuspends) {
  keys("abc");
  key("\x1a");
  EXPECT_EQ(line().text(), "");
  EXPECT_EQ(terminal.row(), "");
  // The order counts: the erase code goes out before the suspend code.
  EXPECT_EQ(connection.specials, (std::vector<int>{kSpecialEraseLine, kSpecialSuspend}));
}

TEST_F(LocalDisciplineTest, CtrlRShowsTheLineAgainAndCtrlVPastes) {
  keys("abc");
  echoed();
  key("\x12");
  EXPECT_EQ(echoed(), "^R\r\nabc");
  key("\x16");
  // The model terminal just counts the request, so the test supplies the clipboard text itself in
  // the next key(). The CR inside it runs "abcdef", and "gh" starts a new line.
  EXPECT_EQ(terminal.pastes, 1);
  // The pasted text comes back through the discipline, in one piece.
  key("def\rgh");
  EXPECT_EQ(sent(), "abcdef\n");
  EXPECT_EQ(line().text(), "gh");
}

TEST_F(LocalDisciplineTest, APasteInTheMiddleOfTheLineIsShownWhereItGoes) {
  keys("ad");
  key(kLeft);
  // Both characters come in one call, as a paste does; "d" moves right and the cursor ends after
  // "c", at 3.
  key("bc");
  EXPECT_EQ(line().text(), "abcd");
  EXPECT_EQ(terminal.row(), "abcd");
  EXPECT_EQ(terminal.column, 3);
}

TEST_F(LocalDisciplineTest, TypingBeyondTheLineBufferBeepsAndIsRefused) {
  std::string full(InputLine::kMaxLength, 'x');
  key(full);
  // A line of exactly kMaxLength bytes is accepted without a beep; the limit itself is still
  // allowed.
  EXPECT_EQ(line().length(), InputLine::kMaxLength);
  EXPECT_TRUE(platform.beeps.empty());
  key("yz");
  // Neither byte of the refused keystroke is stored.
  EXPECT_EQ(line().text(), full);
  EXPECT_EQ(platform.beeps, std::vector<int>{0}) << "one beep for the refused keystroke";
  key(kInsert);  // overtyping does not grow the line
  key(kLeft);
  key("o");
  EXPECT_EQ(line().text().back(), 'o');
  EXPECT_EQ(platform.beeps.size(), 1u);
}

TEST_F(LocalDisciplineTest, TerminalAnswersAreHandledLikeKeystrokes) {
  // Unlike the unknown cursor sequence above, this one leaves neither a report nor text in the
  // line.
  key("\x1b[?6c");  // device attributes: dispatched, matches no binding
  EXPECT_EQ(line().text(), "");
  EXPECT_EQ(sent(), "");
  key("Zelbar");  // the answerback
  EXPECT_EQ(line().text(), "Zelbar");
  EXPECT_EQ(sent(), "");
}

TEST_F(LocalDisciplineTest, ServerTextTakesTheLineOffAndPutsItBackWithItsCursor) {
  keys("abc");
  key(kLeft);
  echoed();
  receive("You see a troll.\r\n");
  EXPECT_EQ(terminal.row(0), "You see a troll.");
  EXPECT_EQ(terminal.row(), "abc");
  // The cursor returns to its place before "c", not to the end, so the X typed next lands between
  // "b" and "c".
  EXPECT_EQ(terminal.column, 2);
  key("X");
  EXPECT_EQ(terminal.row(), "abXc");
  EXPECT_EQ(terminal.column, 3);
}

// However a block of server text is cut and whatever the engine keeps back,
// the screen holds only server rows and, below them, the typed text: no
// server text after the typed text, no blank row when a held line follows.
TEST_F(LocalDisciplineTest, ServerLinesNeverFollowTheTypedText) {
  // The lengths choose the path: with 270 signs the unfinished "xyz" is kept off the screen, with
  // 100 it is shown beside the typed text, and 2000 fill the buffer.
  const std::string dashes(30, '-'), equals(270, '='), short_equals(100, '='), long_equals(2000, '=');
  // Each row is 266 characters plus CR LF, so the eight make 2144 bytes: four reads of 512 and one
  // of 96, with cuts inside rows. A letter of its own for each row makes mixed rows show up.
  std::string fight;  // lines longer than a read, as a busy fight sends them
  std::vector<std::string> fight_rows;
  for (int i = 0; i < 8; ++i) {
    fight_rows.push_back("hit " + std::to_string(i) + " " + std::string(260, 'a' + i));
    fight += fight_rows.back() + "\r\n";
  }
  std::vector<std::string> fight_reads;
  for (std::size_t at = 0; at < fight.size(); at += 512) fight_reads.push_back(fight.substr(at, 512));
  // Takes rows by value, so the lists passed in stay as they are and the calls can be nested.
  const auto with = [](std::vector<std::string> rows, const std::vector<std::string>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
  };
  // Moves the clock on by the 100 that the case sets as LineHoldMs, then lets the client notice
  // it. No server bytes arrive, so "xyz" appears without a line end and the typed text stays
  // beside it.
  const auto wait_runs_out = [this] {
    platform.ticks += 100;
    client->tick();
  };
  const auto line_end = [this] { receive("\r\n"); };
  // Two snapshots per case: rows after the reads, rows_then after the last line has been ended or
  // released. In the fight case nothing is left unfinished, so the closing CR LF is a blank server
  // row of its own above "abc".
  struct Case {
    const char* name;
    int hold_ms;
    std::vector<std::string> reads;          // after "HP:45> " and the typed "abc"
    std::vector<std::string> rows;           // from the prompt's row on, the typed row last
    std::function<void()> then;              // what ends the last server line
    std::vector<std::string> rows_then;
  } cases[] = {
      {"a long block stops inside a word", 0, {dashes + "\r\n" + equals + "\r\nxyz"},
       {"HP:45> " + dashes, equals, "abc"}, line_end, {"HP:45> " + dashes, equals, "xyz", "abc"}},
      {"a long block stops inside a word, lines wait for their end", 100, {dashes + "\r\n" + equals + "\r\nxyz"},
       {"HP:45> " + dashes, equals, "abc"}, line_end, {"HP:45> " + dashes, equals, "xyz", "abc"}},
      {"the kept line is released by the wait", 100, {dashes + "\r\n" + equals + "\r\nxyz"},
       {"HP:45> " + dashes, equals, "abc"}, wait_runs_out, {"HP:45> " + dashes, equals, "xyzabc"}},
      {"a full buffer hands over its complete lines", 0,
       {dashes + "\r\n" + long_equals + "\r\n" + std::string(40, '+') + "\r\nxyz"},
       {"HP:45> " + dashes, long_equals, std::string(40, '+'), "xyzabc"}, line_end,
       {"HP:45> " + dashes, long_equals, std::string(40, '+'), "xyz", "abc"}},
      {"a full buffer, lines wait for their end", 100,
       {dashes + "\r\n" + long_equals + "\r\n" + std::string(40, '+') + "\r\nxyz"},
       {"HP:45> " + dashes, long_equals, std::string(40, '+'), "xyzabc"}, line_end,
       {"HP:45> " + dashes, long_equals, std::string(40, '+'), "xyz", "abc"}},
      {"a short block waits for its line end beside the typed text", 100,
       {dashes + "\r\n" + short_equals + "\r\nxyz"}, {"HP:45> " + dashes, short_equals, "xyzabc"}, line_end,
       {"HP:45> " + dashes, short_equals, "xyz", "abc"}},
      {"a fight in 512-byte reads", 100, with({"\r\n"}, fight_reads), with({"HP:45>"}, with(fight_rows, {"abc"})),
       line_end, with({"HP:45>"}, with(fight_rows, {"", "abc"}))},
  };
  // Compares all rows from the prompt down to the last one, so a stray row below the typed text
  // fails as well. The cursor must be on that last row, right after "abc".
  const auto expect_rows = [this](int from, const std::vector<std::string>& expected, const std::string& context) {
    std::vector<std::string> shown;
    for (int i = from; i < static_cast<int>(terminal.rows.size()); ++i) shown.push_back(terminal.row(i));
    EXPECT_EQ(shown, expected) << context;
    EXPECT_EQ(terminal.row_index, static_cast<int>(terminal.rows.size()) - 1) << context;
    EXPECT_EQ(terminal.column, static_cast<int>(expected.back().size())) << context;
  };
  for (const Case& c : cases) {
    client->config().LineHoldMs = c.hold_ms;
    receive("\r\nHP:45> ");
    // Rows pile up from case to case, so each comparison starts from the row where this case's
    // prompt stands.
    const int prompt_row = terminal.row_index;
    keys("abc");
    for (const std::string& read : c.reads) receive(read);
    expect_rows(prompt_row, c.rows, c.name);
    c.then();
    // receive() has flushed already, but the tick in wait_runs_out does not pass through it.
    client->flush_screen();
    expect_rows(prompt_row, c.rows_then, std::string(c.name) + ", then");
    // Removes "abc" and ends the row, so the next case begins with an empty line.
    key("\x15");  // ^U
    line_end();
  }
}

// A prompt whose line end has not come yet is on the screen already, and the
// line typed beside it must stay there when the prompt is matched at last:
// the screen is not at the start of a row, nothing of the prompt is held
// back from it.
TEST_F(LocalDisciplineTest, TypedTextBesideAHeldPromptStaysOnThePromptsRow) {
  client->config().LineHoldMs = 100;
  // In the last two cases the typing comes in the middle of the prompt: "HP:look" is on the row
  // until the rest arrives, and the line must then move right to give "HP:45> look".
  struct Case {
    const char* name;
    std::string first;                      // a whole line and the prompt's start, before the typing
    std::function<void()> completes_prompt;  // after it
  } cases[] = {
      {"the wait for the line end runs out", "A troll.\r\nHP:45> ",
       [this] {
         platform.ticks += 100;
         client->tick();
       }},
      {"the server marks the end of the prompt", "A troll.\r\nHP:45> ", [this] { engine().end_of_record(); }},
      {"the rest of the prompt arrives", "A troll.\r\nHP:", [this] { receive("45> "); }},
      {"the rest arrives in two pieces", "A troll.\r\nHP:", [this] {
         receive("45");
         receive("> ");
       }},
  };
  for (const Case& c : cases) {
    receive(c.first);
    const int prompt_row = terminal.row_index;
    keys("look");
    c.completes_prompt();
    client->flush_screen();
    EXPECT_EQ(terminal.row_index, prompt_row) << c.name;
    EXPECT_EQ(terminal.row(), "HP:45> look") << c.name;
    // Seven cells of "HP:45> " and four of "look".
    EXPECT_EQ(terminal.column, 11) << c.name;
    // Return shows that the line survived being taken off and put back, and it also leaves the
    // prompt's row for the next case.
    key("\r");
    EXPECT_EQ(sent(), "look\n") << c.name;
  }
}

}  // namespace
}  // namespace zelbar::testing
