/*
 * Runs terminal test scripts: the text is parsed into steps, the steps are carried out in order
 * against a TerminalRig, and mismatches come back as messages, so an empty list means success. The
 * same script can be run under several split plans, which cut the pushed bytes at different places
 * and may route them through a separate escape parser. The script must be parsed before its plans
 * are made, since a plan names a push by its index, and the planner and the runner must count
 * pushes alike.
 */
#include "golden_script.h"

#include <algorithm>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "support/quoted_string.h"
#include "terminal/cell_text.h"
#include "terminal_rig.h"

namespace zelbar::testing {

namespace {

// A string of blanks alone is answered early, because substr would throw on npos. For "  ab \r"
// the first kept index is 2 and the last 3, so two characters are taken.
std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Bare words and quoted strings may be mixed: 3 "a b" x gives the words 3, a b and x. On false,
// words may already hold those read before the bad string.
bool split_words(const std::string& text, std::vector<std::string>& words, std::string& error) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
    } else if (text[i] == '"') {
      std::string decoded;
      // The loop relies on decode_quoted to move i past the string; nothing else advances it in
      // this branch.
      if (!decode_quoted(text, i, decoded, error)) return false;
      words.push_back(decoded);
    } else {
      // A quote opens a string only at the start of a word; inside a bare word it is an ordinary
      // character.
      const std::size_t end = text.find_first_of(" \t", i);
      words.push_back(text.substr(i, end == std::string::npos ? std::string::npos : end - i));
      i = end == std::string::npos ? text.size() : end;
    }
  }
  return true;
}

// "|text|" to text.
bool bar_row(const std::string& line, std::string& row) {
  // The size check keeps a lone | from serving as both bars. || is a valid empty row, and on false
  // the caller's row is left as it was.
  if (line.size() < 2 || line.front() != '|' || line.back() != '|') return false;
  row = line.substr(1, line.size() - 2);
  return true;
}

std::string show(const std::string& bytes) {
  std::string out = "\"";
  // The unsigned type matters: with a signed char, bytes from 0x80 up would count as below 0x20
  // and print with extra F digits. As it is, a newline becomes \x0A and the text fits in hex.
  for (unsigned char c : bytes) {
    if (c == '\x1b') {
      out += "\\e";
    } else if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out + "\"";
}

// row counts from the top of the screen, so -1 is the newest scrollback line; screen_top() + row
// must not be negative. Anything but printable ASCII becomes ?, so scripts must write ? there, and
// use cell to check the exact value.
std::string screen_row(const Terminal& terminal, int row) {
  const Cell* cells = terminal.row_cells(terminal.screen_top() + row);
  std::string text;
  for (int x = 0; x < terminal.cols(); ++x) {
    const unsigned char c = cell_char(cells[x]);
    text.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
  }
  return text;
}

std::string cell_hex(Cell cell) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(cell));
  return text;
}

// Columns come first, as in 80x24, while terminal_resize takes rows first. Text after the second
// number is ignored.
bool parse_size(const std::string& word, int& cols, int& rows) {
  return std::sscanf(word.c_str(), "%dx%d", &cols, &rows) == 2;
}

// Base 0 lets scripts write 16, 0x10 or 020 for the same value; a word that starts with no number
// gives 0.
long number(const std::string& word) { return std::strtol(word.c_str(), nullptr, 0); }

// Starts from the default attributes, so a script names only what differs. A word that matches no
// name here adds nothing and is not reported.
Cell expected_attributes(const std::vector<std::string>& words, std::size_t first) {
  Cell attr = ATTR_DEFAULT;
  for (std::size_t i = first; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "bold") attr |= ATTR_BOLD;
    if (w == "underline") attr |= ATTR_UNDERLINE;
    if (w == "reverse") attr |= ATTR_REVERSE;
    if (w == "blink") attr |= ATTR_BLINK;
    if (w == "uk") attr |= ATTR_UK;
    if (w == "linedraw") attr |= ATTR_LINEDRAW;
    // The old colour is cleared before the new one is put in, or the bits of both would be mixed.
    // With fg2, the text after the prefix gives 2, shifted into the foreground field.
    if (w.rfind("fg", 0) == 0) attr = (attr & ~ATTR_FG_MASK) | (Cell(number(w.substr(2))) << ATTR_FG_SHIFT);
    if (w.rfind("bg", 0) == 0) attr = (attr & ~ATTR_BG_MASK) | (Cell(number(w.substr(2))) << ATTR_BG_SHIFT);
  }
  return attr;
}

// Null for an unknown name, which lets the set command use the same lookup to check a name and to
// write the value.
int* setting(SessionConfig& config, const std::string& name) {
  // Member pointers let one shared table serve whichever config is passed in. Some names differ
  // from their fields because a C++ identifier cannot begin with a digit.
  static const std::map<std::string, int SessionConfig::*> fields = {
      {"BCE", &SessionConfig::BCE},
      {"BlinkText", &SessionConfig::BlinkText},
      {"DECOriginMode", &SessionConfig::DECOriginMode},
      {"AutoWrapMode", &SessionConfig::AutoWrapMode},
      {"LFImpliesCR", &SessionConfig::LFImpliesCR},
      {"Beep", &SessionConfig::Beep},
      {"ApplicationKeypad", &SessionConfig::ApplicationKeypad},
      {"ApplicationCursorKeys", &SessionConfig::ApplicationCursorKeys},
      {"ScrollOnDisp", &SessionConfig::ScrollOnDisp},
      {"ScrollOnKey", &SessionConfig::ScrollOnKey},
      {"TermWidth", &SessionConfig::TermWidth},
      {"KoiWinXlat", &SessionConfig::KoiWinXlat},
      {"88592Xlat", &SessionConfig::Xlat88592},
      {"88592-CP852", &SessionConfig::Xlat88592CP852},
  };
  const auto found = fields.find(name);
  return found == fields.end() ? nullptr : &(config.*(found->second));
}

// An unknown name gives false and leaves value alone, so the result must be checked before value
// is used.
bool mode(const Terminal& t, const std::string& name, bool& value) {
  static const std::map<std::string, std::function<bool(const Terminal&)>> modes = {
      {"insert", &Terminal::screen_insert_mode}, {"origin", &Terminal::origin_mode},
      {"autowrap", &Terminal::auto_wrap},        {"reverse", &Terminal::reverse_video},
      {"cursor", &Terminal::cursor_visible},     {"appcursor", &Terminal::app_cursor_keys},
      {"appkeypad", &Terminal::app_keypad},      {"vt52", &Terminal::vt52_mode},
      {"newline", &Terminal::newline_mode},      {"autorepeatoff", &Terminal::autorepeat_off},
      {"wide", &Terminal::wide_mode},            {"alt", &Terminal::alt_screen_active},
      {"textblinks", &Terminal::text_blinks},    {"bce", &Terminal::erase_with_background},
  };
  const auto found = modes.find(name);
  if (found == modes.end()) return false;
  value = found->second(t);
  return true;
}

// Hands a standalone parser's events to the terminal's state layer and
// keeps the parser's syntax in step with the modes the state layer sets.
class ForwardingSink : public ParserSink {
 public:
  explicit ForwardingSink(const Terminal& terminal) : terminal_(terminal) {}
  // The parser takes the sink in its constructor, so the link back can only be made afterwards. It
  // must be made before the first event, because sync() uses the pointer unchecked.
  void set_parser(EscapeParser<ParserSink>& parser) { parser_ = &parser; }
  // Handed over by apply_events for one flush and set again at the next; not to be used outside
  // that call.
  ParserSink* state = nullptr;

  void print(const unsigned char* bytes, std::size_t count) override { state->print(bytes, count), sync(); }
  void control(unsigned char byte) override { state->control(byte), sync(); }
  void esc(const EscSequence& sequence) override { state->esc(sequence), sync(); }
  void csi(const CsiSequence& sequence) override { state->csi(sequence), sync(); }
  void osc(const OscCommand& command) override { state->osc(command), sync(); }
  void vt52(const Vt52Command& command) override { state->vt52(command), sync(); }

 private:
  // Runs after each event, not after each flush, because a mode change affects the very next
  // bytes. In \e[?2l\eY$'v the first sequence turns VT52 on, and the second is read rightly only
  // if the parser already knows it.
  void sync() {
    parser_->set_conformance(terminal_.conformance());
    parser_->set_vt52(terminal_.vt52_mode());
    parser_->set_utf8(terminal_.utf8_text());
  }
  const Terminal& terminal_;
  EscapeParser<ParserSink>* parser_ = nullptr;
};

class ScriptRun {
 public:
  explicit ScriptRun(const SplitPlan& plan) : plan_(plan) {}

  // Failures are collected and the run goes on, so one run can report several. Only a missing
  // terminal ends it early, since the later steps would have nothing to work on.
  std::vector<std::string> run(const GoldenScript& script) {
    for (const ScriptStep& step : script.steps) {
      line_ = step.line;
      if (!rig_ && step.command != "terminal" && step.command != "set") {
        fail("the first command must be terminal");
        break;
      }
      run_step(step);
    }
    return failures_;
  }

 private:
  // Returns void so that a step can report and leave in one statement, return fail(...).
  void fail(const std::string& message) {
    std::ostringstream out;
    out << "line " << line_ << ": " << message;
    failures_.push_back(out.str());
  }

  // Both values must have the same type for T to be deduced, which is why callers widen an int
  // with long{...} to match number().
  template <typename T>
  void expect(const std::string& what, const T& expected, const T& actual) {
    if (expected == actual) return;
    std::ostringstream out;
    out << what << ": expected " << expected << ", got " << actual;
    fail(out.str());
  }

  // Chosen over the template when both values are Cells, so that they are shown in hex.
  void expect(const std::string& what, Cell expected, Cell actual) {
    if (expected != actual) fail(what + ": expected " + cell_hex(expected) + ", got " + cell_hex(actual));
  }

  void expect_bytes(const std::string& what, const std::string& expected, const std::string& actual) {
    if (expected != actual) fail(what + ": expected " + show(expected) + ", got " + show(actual));
  }

  void flush(const unsigned char* data, std::size_t count) {
    if (!plan_.standalone_parser) {
      rig_->terminal.terminal_flush(data, count);
    } else {
      // The state layer is reached only inside this callback, so the whole chunk is fed there.
      rig_->terminal.apply_events([&](ParserSink& state) {
        forward_->state = &state;
        // sync() runs only after an event. A text setting changed between two pushes would
        // otherwise reach the parser too late for the first bytes.
        parser_->set_utf8(rig_->terminal.utf8_text());
        parser_->feed(data, count);
      });
    }
    // Answers are held back during a flush, so they must be delivered here for the answers command
    // to see them.
    rig_->terminal.terminal_deliver_answers();
  }

  void push(const std::string& bytes) {
    // Counted for each push that has an argument, just as split_plans counts them; if the two
    // differed, a cut would land in the wrong push.
    const int index = push_index_++;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (plan_.kind == SplitPlan::Kind::EVERY_BYTE) {
      for (std::size_t i = 0; i < bytes.size(); ++i) flush(data + i, 1);
    } else if (plan_.kind == SplitPlan::Kind::ONE_CUT && plan_.push == index) {
      flush(data, plan_.at);
      flush(data + plan_.at, bytes.size() - plan_.at);
    } else {
      flush(data, bytes.size());
    }
    if (!rig_->terminal.invariants_hold()) fail("screen invariants broken");
  }

  // The order matters: the sink refers to the rig's terminal, and the parser to the sink.
  void make_terminal(const std::vector<std::string>& words) {
    int cols = 0, rows = 0;
    if (words.empty() || !parse_size(words[0], cols, rows)) return fail("terminal COLSxROWS [scrollback]");
    const int scrollback = words.size() > 1 ? static_cast<int>(number(words[1])) : 0;
    rig_ = std::make_unique<TerminalRig>(cols, rows, scrollback);
    forward_ = std::make_unique<ForwardingSink>(rig_->terminal);
    parser_ = std::make_unique<EscapeParser<ParserSink>>(*forward_);
    forward_->set_parser(*parser_);
    // The pointer needs no check, because run_step stores only names that setting() knows.
    for (const auto& [name, value] : early_settings_) *setting(rig_->config, name) = value;
    if (!early_character_set_.empty()) rig_->config.CharacterSet = early_character_set_;
    // The terminal already exists when the early settings are written, so it is reset to start
    // again under them. An early CharacterSet alone causes no reset.
    if (!early_settings_.empty()) rig_->terminal.reset_state();
  }

  void run_step(const ScriptStep& step) {
    const auto& w = step.words;
    const std::string& c = step.command;
    // Reports the shortage itself, so callers just return on false. It must come before any w[n]
    // that the script may have left out.
    auto need = [&](std::size_t n) {
      if (w.size() >= n) return true;
      fail(c + " needs " + std::to_string(n) + " arguments");
      return false;
    };
    if (c == "terminal") return make_terminal(w);
    // Handled apart because CharacterSet is a string, while setting() deals in int fields.
    if (c == "set" && !w.empty() && w[0] == "CharacterSet") {
      if (!need(2)) return;
      if (rig_) rig_->config.CharacterSet = w[1];
      else early_character_set_ = w[1];
      return;
    }
    if (c == "set") {
      if (!need(2)) return;
      // The name is checked against a throwaway config because there may be no rig yet.
      SessionConfig scratch;
      if (!setting(scratch, w[0])) return fail("unknown setting " + w[0]);
      if (!rig_) {
        early_settings_.emplace_back(w[0], static_cast<int>(number(w[1])));
      } else {
        *setting(rig_->config, w[0]) = static_cast<int>(number(w[1]));
      }
      return;
    }
    // The rig exists from here on: while it is null, run() lets only terminal and set through.
    Terminal& t = rig_->terminal;
    RecordingPlatform& p = rig_->platform;
    if (c == "push") {
      if (need(1)) push(w[0]);
    } else if (c == "resize") {
      int cols = 0, rows = 0;
      if (!need(1) || !parse_size(w[0], cols, rows)) return fail("resize COLSxROWS [scrollback]");
      // Without a second argument the scrollback keeps its present size.
      t.terminal_resize(rows, cols, w.size() > 1 ? static_cast<int>(number(w[1])) : t.scrollback_lines());
      if (!t.invariants_hold()) fail("screen invariants broken");
    } else if (c == "screen") {
      // The exact count is needed before the loop, which indexes the block by screen row.
      if (static_cast<int>(step.block.size()) != t.rows()) return fail("screen needs one |row| per row");
      for (int y = 0; y < t.rows(); ++y) expect_bytes("row " + std::to_string(y), step.block[y], screen_row(t, y));
    } else if (c == "line") {
      if (!need(2)) return;
      const int row = static_cast<int>(number(w[0]));
      if (t.screen_top() + row < 0) return fail("line outside the row store");
      expect_bytes("line " + w[0], w[1], screen_row(t, row));
    } else if (c == "text" || c == "sgrline") {
      // The row as --screen and --screen-sgr print it.
      if (!need(2)) return;
      const int row = static_cast<int>(number(w[0]));
      if (t.screen_top() + row < 0) return fail("line outside the row store");
      expect_bytes(c + " " + w[0], w[1], row_text(t.row_cells(t.screen_top() + row), t.cols(), c == "sgrline", t.cell_extras()));
    } else if (c == "sgr") {
      if (!need(3)) return;
      const Cell cell = t.screen_cell(static_cast<int>(number(w[0])), static_cast<int>(number(w[1])));
      expect_bytes("sgr", w[2], sgr_sequence(t.cell_extras().drawn(cell)));
    } else if (c == "cursor") {
      if (!need(2)) return;
      expect("cursor x", number(w[0]), long{t.cursor_x()});
      expect("cursor y", number(w[1]), long{t.cursor_y()});
      // Without the word pending, the step claims that no wrap is pending, so a plain cursor check
      // fails if one is.
      expect("wrap pending", w.size() > 2 && w[2] == "pending", t.wrap_pending());
    } else if (c == "attr") {
      if (!need(2)) return;
      const Cell cell = t.screen_cell(static_cast<int>(number(w[0])), static_cast<int>(number(w[1])));
      // Bits outside the mask take no part; cell compares the whole value.
      expect("attributes", expected_attributes(w, 2), cell & 0x003FFF00u);
    } else if (c == "cell") {
      if (!need(3)) return;
      expect("cell", static_cast<Cell>(number(w[2])),
             t.screen_cell(static_cast<int>(number(w[0])), static_cast<int>(number(w[1]))));
    } else if (c == "linesize") {
      if (!need(2)) return;
      // The cell at x == cols, one past the last visible column, carries the line size and the
      // wrapped flag of its row.
      expect("line size", number(w[1]), long{cell_line_size(t.screen_cell(t.cols(), static_cast<int>(number(w[0]))))});
    } else if (c == "wrapped") {
      if (!need(2)) return;
      expect("wrapped", number(w[1]) != 0, (t.screen_cell(t.cols(), static_cast<int>(number(w[0]))) & ATTR_WRAPPED) != 0);
    } else if (c == "margins") {
      if (!need(2)) return;
      expect("top margin", number(w[0]), long{t.top_margin()});
      expect("bottom margin", number(w[1]), long{t.bottom_margin()});
    } else if (c == "mode") {
      bool value = false;
      if (!need(2)) return;
      if (!mode(t, w[0], value)) return fail("unknown mode " + w[0]);
      expect("mode " + w[0], number(w[1]) != 0, value);
    } else if (c == "answers") {
      const std::string all = rig_->host.all_typed();
      // Compares only what was typed since the last answers step. If "AB" has been typed and one
      // byte was seen, "B" is expected; with no argument, the step claims that nothing new was
      // typed.
      expect_bytes("answers", w.empty() ? "" : w[0], all.substr(answers_seen_));
      // Moved on even after a mismatch, so the next check is not upset by the same bytes.
      answers_seen_ = all.size();
    } else if (c == "log") {
      const std::string& all = rig_->host.logged;
      expect_bytes("log", w.empty() ? "" : w[0], all.substr(log_seen_));
      log_seen_ = all.size();
    } else if (c == "title") {
      expect_bytes("title", w.empty() ? "" : w[0], p.title);
    } else if (c == "icontitle") {
      expect_bytes("icon title", w.empty() ? "" : w[0], p.icon_title);
    } else if (c == "palette") {
      if (!need(4)) return;
      // back() on an empty vector is undefined, so the empty case is reported first. Only the
      // latest entry is compared; palettecount checks how many there were.
      if (p.palette_entries.empty()) return fail("no palette entry was set");
      const std::vector<int> expected = {int(number(w[0])), int(number(w[1])), int(number(w[2])), int(number(w[3]))};
      if (p.palette_entries.back() != expected) fail("palette entry differs");
    } else if (c == "paletteresets") {
      if (need(1)) expect("palette resets", number(w[0]), long{p.palette_resets});
    } else if (c == "palettecount") {
      if (need(1)) expect("palette entries", number(w[0]), long(p.palette_entries.size()));
    } else if (c == "sizerequest") {
      if (!need(3)) return;
      if (p.size_requests.empty()) return fail("no size request");
      const std::vector<int> expected = {int(number(w[0])), int(number(w[1])), int(number(w[2]))};
      if (p.size_requests.back() != expected) {
        const auto& got = p.size_requests.back();
        fail("size request: got " + std::to_string(got[0]) + " " + std::to_string(got[1]) + " " +
             std::to_string(got[2]));
      }
    } else if (c == "nosizerequest") {
      expect("size requests", 0L, long(p.size_requests.size()));
    } else if (c == "beeps") {
      // Checked only when pushes go whole, so the list in a script describes the beeps of unsplit
      // pushes.
      if (plan_.kind != SplitPlan::Kind::WHOLE) return;
      std::vector<int> expected;
      for (const auto& word : w) expected.push_back(static_cast<int>(number(word)));
      if (expected != p.beeps) fail("beeps differ: " + std::to_string(p.beeps.size()) + " beeps");
    } else if (c == "conformance") {
      if (need(1)) expect("conformance", static_cast<unsigned>(number(w[0])), t.conformance());
    } else if (c == "blank") {
      if (need(1)) expect("blank cell", static_cast<Cell>(number(w[0])), t.blank_cell());
    } else if (c == "wordclass") {
      // Only the first byte of the word is used. The cast keeps bytes from 0x80 up from turning
      // negative.
      if (need(2)) expect("word class", number(w[1]), long{t.word_class(static_cast<unsigned char>(w[0][0]))});
    } else if (c == "tabstop") {
      if (need(2)) expect("tab stop", number(w[1]) != 0, t.tab_stop(static_cast<int>(number(w[0]))));
    } else if (c == "screentop") {
      if (need(1)) expect("screen top", number(w[0]), long{t.screen_top()});
    } else if (c == "oldest") {
      if (need(1)) expect("oldest line", number(w[0]), long{t.oldest_line()});
    } else if (c == "viewtop") {
      if (need(1)) expect("view top", number(w[0]), long{t.view_top()});
    } else if (c == "passthrough") {
      if (!need(1)) return;
      if (rig_->host.passthrough_calls.empty()) return fail("no send/receive mode change");
      expect("passthrough", number(w[0]) != 0, bool(rig_->host.passthrough_calls.back()));
    } else {
      fail("unknown command " + c);
    }
  }

  SplitPlan plan_;
  // Members are destroyed in reverse order, so the parser goes before the sink it uses, and the
  // sink before the rig's terminal. Keep these three in this order.
  std::unique_ptr<TerminalRig> rig_;
  std::unique_ptr<ForwardingSink> forward_;
  std::unique_ptr<EscapeParser<ParserSink>> parser_;
  // Kept in script order, so the last value wins when a name is set twice before terminal.
  std::vector<std::pair<std::string, int>> early_settings_;
  std::string early_character_set_;
  std::vector<std::string> failures_;
  int line_ = 0;
  int push_index_ = 0;
  std::size_t answers_seen_ = 0;
  std::size_t log_seen_ = 0;
};

}  // namespace

// Stops at the first bad line and leaves its message in error; the steps read so far stay in the
// script, but run_golden_script will not run them.
GoldenScript parse_golden_script(const std::string& text) {
  GoldenScript script;
  std::istringstream in(text);
  std::string raw;
  int line_number = 0;
  // Points into script.steps, whose elements may move when it grows. It is cleared below before
  // any new step is added, so it is never used after a move.
  ScriptStep* screen = nullptr;
  while (std::getline(in, raw)) {
    ++line_number;
    const std::string line = trim(raw);
    // Trimming takes place outside the bars, so spaces within a row count. A row here belongs to
    // the screen step above it.
    if (screen && !line.empty() && line.front() == '|') {
      std::string row;
      bar_row(line, row);
      screen->block.push_back(row);
      continue;
    }
    // Any other line ends the block, blank lines and # comments included.
    screen = nullptr;
    if (line.empty() || line.front() == '#') continue;
    ScriptStep step;
    step.line = line_number;
    // Only a space ends the command word. Without one, space is npos and substr takes the whole
    // line.
    const std::size_t space = line.find(' ');
    step.command = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : trim(line.substr(space + 1));
    std::string error;
    if (step.command == "line") {
      const std::size_t bar = rest.find('|');
      std::string row;
      if (bar == std::string::npos || !bar_row(trim(rest.substr(bar)), row)) {
        script.error = "line " + std::to_string(line_number) + ": line N |text|";
        return script;
      }
      step.words = {trim(rest.substr(0, bar)), row};
    } else if (!split_words(rest, step.words, error)) {
      script.error = "line " + std::to_string(line_number) + ": " + error;
      return script;
    }
    script.steps.push_back(step);
    // The pointer must be to the copy in the vector, since step itself ends with this pass of the
    // loop.
    if (script.steps.back().command == "screen") screen = &script.steps.back();
  }
  return script;
}

std::vector<std::string> run_golden_script(const GoldenScript& script, const SplitPlan& plan) {
  if (!script.error.empty()) return {script.error};
  // Each call gets its own ScriptRun, so no terminal, counter or failure carries over between
  // plans.
  return ScriptRun(plan).run(script);
}

// One plan for whole pushes, one for single bytes, and one for each inner cut of each push. Pushes
// "abc" and "de" give 2 + 2 + 1 = 5 plans.
std::vector<SplitPlan> split_plans(const GoldenScript& script) {
  std::vector<SplitPlan> plans = {{SplitPlan::Kind::WHOLE}, {SplitPlan::Kind::EVERY_BYTE}};
  int index = 0;
  for (const ScriptStep& step : script.steps) {
    // A push without an argument must not raise the index, because the runner rejects it before
    // counting it.
    if (step.command != "push" || step.words.empty()) continue;
    // at stays between 1 and size - 1, so neither piece is empty. Pushes of one byte or none add
    // no plan but still take an index.
    for (std::size_t at = 1; at < step.words[0].size(); ++at) plans.push_back({SplitPlan::Kind::ONE_CUT, index, at});
    ++index;
  }
  return plans;
}

std::filesystem::path golden_script_dir() {
  return std::filesystem::path(ZELBAR_SOURCE_DIR) / "tests/terminal/scripts";
}

std::vector<std::string> golden_script_names() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(golden_script_dir()))
    if (entry.path().extension() == ".term") names.push_back(entry.path().stem().string());
  // Directory order is unspecified; sorting keeps the order of the names steady between runs.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zelbar::testing
