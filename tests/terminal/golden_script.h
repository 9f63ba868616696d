// Golden terminal scripts: bytes pushed into a terminal and the screen,
// cursor, modes and answers expected afterwards. A script is plain text,
// one command per line ('#' starts a comment line):
//
//   terminal 10x3 [scrollback]   a terminal of 10 columns and 3 rows (first command)
//   set NAME VALUE               a setting (BCE, LFImpliesCR, ...), read where it is used
//   push "bytes"                 C escapes: \e \r \n \t \a \b \f \v \xHH \\ \"
//   resize 20x5 [scrollback]     terminal_resize
//   screen                       followed by one |row| line per screen row, exact
//   line N |text|                row N of the live screen; negative N reaches into the scrollback
//   cursor X Y [pending]         cursor position (0-based) and the pending-wrap flag
//   attr X Y [words]             attribute bits of a cell: bold underline reverse blink uk
//                                linedraw fgN bgN (defaults fg8 bg9)
//   cell X Y 0xHEX               the whole cell value
//   linesize Y N / wrapped Y 0|1 bits of the row's end cell
//   margins TOP BOTTOM
//   mode NAME 0|1                insert origin autowrap reverse cursor appcursor appkeypad vt52
//                                newline autorepeatoff wide alt textblinks bce
//   answers "bytes"              everything answered since the last check
//   log "bytes"                  logged screen text since the last check; line ends appear as
//                                the LF, VT or FF byte itself
//   title "text" / icontitle "text"
//   palette I R G B              the last palette entry set; paletteresets N
//   sizerequest COLS ROWS FONT   the last window size request
//   beeps [values...]            every beep so far (whole pushes only: splitting changes flushes)
//   conformance 0xHEX / blank 0xHEX / wordclass CHAR N / tabstop X 0|1
//   screentop N / oldest N / viewtop N
//   passthrough 0|1              the last send/receive mode change
//
// Every script runs with its pushes whole, then byte by byte, then with
// each push cut in two at every position; all runs must pass.
#pragma once

#include <filesystem>

#include <string>
#include <vector>

namespace zelbar::testing {

struct ScriptStep {
  int line = 0;
  std::string command;
  std::vector<std::string> words;  // arguments, quoted strings already decoded
  std::vector<std::string> block;  // the |row| lines after "screen"
};

struct GoldenScript {
  std::vector<ScriptStep> steps;
  std::string error;  // empty when the script parsed
};

GoldenScript parse_golden_script(const std::string& text);

// How the pushes are cut: none, every byte, or push number `push` cut once
// at byte `at`.
struct SplitPlan {
  enum class Kind { WHOLE, EVERY_BYTE, ONE_CUT } kind = Kind::WHOLE;
  int push = -1;
  std::size_t at = 0;
  // The bytes go through a parser of the script's own, whose events are
  // applied to the terminal's state layer, instead of the terminal's parser.
  bool standalone_parser = false;
};

// Runs the script; returns one message per failed expectation.
std::vector<std::string> run_golden_script(const GoldenScript& script, const SplitPlan& plan);

// Where the golden scripts are, and their names (without ".term"), sorted.
std::filesystem::path golden_script_dir();
std::vector<std::string> golden_script_names();

// Every plan a script must pass.
std::vector<SplitPlan> split_plans(const GoldenScript& script);

}  // namespace zelbar::testing
