/*
 * Runs a text script against a live TelnetProtocol and returns each mismatch as a line of text.
 * read_telnet_script turns a file into numbered verb-and-rest lines, and play_telnet_script hands
 * them to a Player, which either drives the protocol or checks what came out of it. Output
 * collects in client_ and in the RecordingSink until a checking line consumes it. Output still
 * unconsumed when the next action starts, or when the script ends, is itself a failure, so checks
 * must follow the action that caused them.
 */
#include "telnet_script.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>

#include "net/telnet_options.h"
#include "net/telnet_protocol.h"
#include "platform/version.h"
#include "recording_sink.h"
#include "settings/session_config.h"
#include "support/quoted_string.h"

namespace zelbar::testing {

namespace {

// Several names share a byte (SEND, ECHO, REQUEST and MSSP_VAR are 1), which is harmless because
// lookups go from name to byte and not back; show() prints numbers instead.
const std::map<std::string, int>& byte_names() {
  static const std::map<std::string, int> names = {
      {"IAC", 255}, {"DONT", 254}, {"DO", 253}, {"WONT", 252}, {"WILL", 251}, {"SB", 250},
      {"GA", 249}, {"EL", 248}, {"EC", 247}, {"AYT", 246}, {"AO", 245}, {"IP", 244},
      {"BRK", 243}, {"DM", 242}, {"NOP", 241}, {"SE", 240}, {"EOR", 239}, {"ABORT", 238},
      {"SUSP", 237}, {"EOF", 236}, {"IS", 0}, {"SEND", 1}, {"ECHO", 1}, {"SGA", 3},
      {"TTYPE", 24}, {"END_OF_RECORD", 25}, {"NAWS", 31}, {"TSPEED", 32}, {"OLD_ENVIRON", 36}, {"NEW_ENVIRON", 39},
      {"COMPRESS2", 86}, {"CHARSET", 42}, {"REQUEST", 1}, {"ACCEPTED", 2}, {"REJECTED", 3}, {"TTABLE_IS", 4},
      {"TTABLE_REJECTED", 5}, {"MSSP", 70}, {"GMCP", 201}, {"MSSP_VAR", 1}, {"MSSP_VAL", 2}, {"CR", 13},
      {"LF", 10}, {"NUL", 0}};
  return names;
}

// These are the record indexes that option() passes to negotiation().state(), not the option codes
// on the wire: NAWS is 0 here but 31 in byte_names(). They must stay in step with the protocol's
// own numbering.
const std::map<std::string, int>& record_names() {
  static const std::map<std::string, int> names = {
      {"NAWS", 0}, {"TSPEED", 1}, {"TTYPE", 2}, {"OLD_ENVIRON", 3}, {"NEW_ENVIRON", 4},
      {"ECHO", 5}, {"SGA-client", 6}, {"SGA-server", 7}, {"COMPRESS2", 8}, {"CHARSET-client", 9},
      {"CHARSET-server", 10}, {"GMCP", 11}, {"MSSP", 12}, {"END_OF_RECORD", 13}};
  return names;
}

const std::map<std::string, OptionState>& state_names() {
  static const std::map<std::string, OptionState> names = {
      {"requested", OptionState::Requested}, {"active", OptionState::Active},
      {"inactive", OptionState::Inactive}, {"really-inactive", OptionState::ReallyInactive}};
  return names;
}

bool parse_word(const std::string& word, std::string& out, std::string& error) {
  if (word == "VERSION") {
    out += program_version();
    return true;
  }
  // The empty test is needed because all_of is true for an empty range and stoi throws on an empty
  // string. An empty word, as a stray "*" produces, falls through to the name lookup and is
  // refused there.
  if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    int value = std::stoi(word);
    if (value > 255) {
      error = "byte out of range: " + word;
      return false;
    }
    out.push_back(static_cast<char>(value));
    return true;
  }
  auto it = byte_names().find(word);
  if (it == byte_names().end()) {
    error = "unknown byte name: " + word;
    return false;
  }
  out.push_back(static_cast<char>(it->second));
  return true;
}

// A repetition suffix "*N" right after a token.
bool parse_repeat(const std::string& text, std::size_t& i, std::string& token) {
  // No star means the token stands once as it is, which counts as success.
  if (i >= text.size() || text[i] != '*') return true;
  std::size_t start = ++i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i == start) return false;
  int times = std::stoi(text.substr(start, i - start));
  // The copy is needed because token is cleared and rebuilt: "ab"*3 becomes ababab, and a count of
  // 0 leaves an empty token.
  std::string once = token;
  token.clear();
  for (int n = 0; n < times; ++n) token += once;
  return true;
}

// Renders bytes in the script's own notation, so a failure can be compared with a BYTES list: 255
// 250 h i 13 is shown as 255 250 "hi" 13. Quotes and backslashes are printed as 34 and 92, which
// keeps quoted runs free of escapes.
std::string show(const std::string& bytes) {
  std::ostringstream out;
  bool in_text = false;
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127 && c != '"' && c != '\\') {
      if (!in_text) out << (out.tellp() > 0 ? " \"" : "\"");
      in_text = true;
      out << c;
      continue;
    }
    if (in_text) out << '"';
    in_text = false;
    if (out.tellp() > 0) out << ' ';
    // Without the cast the stream would write the raw character and not its number.
    out << static_cast<int>(c);
  }
  if (in_text) out << '"';
  return bytes.empty() ? "(nothing)" : out.str();
}

// Skips leading whitespace, then hands back the remainder without its leading spaces; trailing
// spaces stay and count in exact comparisons. Since the remainder can be split again, "set
// LdiscTerm 0" is taken apart in two calls, here and in setting().
std::string first_word(const std::string& text, std::string* rest = nullptr) {
  std::istringstream in(text);
  std::string word;
  in >> word;
  if (rest) {
    std::string remainder;
    std::getline(in, remainder);
    std::size_t start = remainder.find_first_not_of(' ');
    *rest = start == std::string::npos ? "" : remainder.substr(start);
  }
  return word;
}

// Plays one script once under one ChunkPlan. It keeps only a reference to the script, which must
// outlive it.
class Player {
 public:
  Player(const TelnetScript& script, const ChunkPlan& plan)
      : script_(script),
        plan_(plan),
        config_(default_config()),
        protocol_(config_, sink_, [this](const char* bytes, std::size_t count) { client_.append(bytes, count); }) {}

  std::vector<std::string> play() {
    for (const ScriptLine& line : script_.lines) {
      line_ = line.number;
      run(line);
    }
    // Zero is no valid line number, so fail() labels what the last check finds with ":end" in
    // place of a number.
    line_ = 0;
    check_all_stated();
    return failures_;
  }

 private:
  // Starts with no Environment entries, so the script's env lines alone decide what is there.
  static SessionConfig default_config() {
    SessionConfig config;
    config.Environment.clear();
    return config;
  }

  void fail(const std::string& text) {
    failures_.push_back(script_.name + (line_ ? ":" + std::to_string(line_) : std::string(":end")) + ": " + text);
  }

  // Reports a parse error as a script failure, so callers only have to return on false. After a
  // failure out may hold the tokens that came before the bad one.
  bool bytes(const std::string& text, std::string& out) {
    std::string error;
    if (parse_bytes(text, out, error)) return true;
    fail(error);
    return false;
  }

  // Everything reported is also consumed, so one unstated byte or event fails once and does not
  // come up again at each later action.
  void check_all_stated() {
    if (!client_.empty()) fail("client sent unstated bytes: " + show(client_));
    if (!sink_.engine.empty()) fail("engine got unstated data: " + show(sink_.engine));
    for (std::size_t i = events_seen_; i < sink_.events.size(); ++i) fail("unstated event: " + sink_.events[i]);
    for (std::size_t i = warnings_seen_; i < sink_.warnings.size(); ++i) fail("unstated warning: " + sink_.warnings[i]);
    warnings_seen_ = sink_.warnings.size();
    events_seen_ = sink_.events.size();
    client_.clear();
    sink_.engine.clear();
  }

  void expect_event(const std::string& event) {
    if (events_seen_ >= sink_.events.size()) {
      fail("expected event \"" + event + "\", none came");
      return;
    }
    if (sink_.events[events_seen_] != event)
      fail("expected event \"" + event + "\", got \"" + sink_.events[events_seen_] + "\"");
    // A mismatched event is consumed too, which keeps the following checks lined up with the
    // events they are meant for.
    ++events_seen_;
  }

  // Feeds one chunk as the plan says, bytewise taking precedence over a split. Afterwards it
  // resumes the protocol until no backlog is left or the stream has failed, so checks see the
  // complete output of the chunk.
  void server(const ScriptLine& line, const std::string& chunk) {
    if (plan_.bytewise) {
      for (char c : chunk) protocol_.receive(&c, 1);
    } else if (plan_.split_line == line.number) {
      // split_at must not exceed the chunk's size, or the subtraction for the second part would
      // wrap. A 5-byte chunk with split_at 2 arrives as 2 bytes and then 3.
      protocol_.receive(chunk.data(), plan_.split_at);
      protocol_.receive(chunk.data() + plan_.split_at, chunk.size() - plan_.split_at);
    } else {
      protocol_.receive(chunk.data(), chunk.size());
    }
    // What a back-end does on the following passes of the loop.
    while (protocol_.backlogged() && protocol_.stream_error().empty()) protocol_.resume();
  }

  void setting(const std::string& rest) {
    std::string value_text;
    std::string name = first_word(rest, &value_text);
    // Number settings are handled before the byte parser, which would turn "0" into a string
    // holding one zero byte.
    if (name == "LdiscTerm" || name == "RFCEnviron" || name == "Compression" || name == "PreferUTF8") {
      int value = std::stoi(value_text);
      (name == "LdiscTerm"    ? config_.LdiscTerm
       : name == "RFCEnviron" ? config_.RFCEnviron
       : name == "Compression" ? config_.Compression
                              : config_.PreferUTF8) = value;
      return;
    }
    std::string value;
    // The other values are byte lists, so text needs its quotes; a bare word would be looked up as
    // a byte name and refused.
    if (!bytes(value_text, value)) return;
    if (name == "TerminalType") config_.TerminalType = value;
    else if (name == "TerminalSpeed") config_.TerminalSpeed = value;
    else if (name == "UserName") config_.UserName = value;
    else if (name == "GmcpModules") config_.GmcpModules = value;
    else fail("unknown setting " + name);
  }

  void environment(const std::string& rest) {
    // Two strings: the name and the value.
    std::string name_part, value_part;
    std::size_t i = 0;
    std::string error;
    std::string text = rest;
    std::size_t q = text.find('"');
    if (q == std::string::npos) return fail("env needs two strings");
    i = q;
    if (!decode_quoted(text, i, name_part, error)) return fail(error);
    // The search resumes at i, which decode_quoted has moved past the first string, so the opening
    // quote of the second is found.
    q = text.find('"', i);
    if (q == std::string::npos) return fail("env needs two strings");
    i = q;
    if (!decode_quoted(text, i, value_part, error)) return fail(error);
    // An entry is name, tab, value: env "LANG" "C" adds LANG, a tab and C.
    config_.Environment.push_back(name_part + "\t" + value_part);
  }

  void option(const std::string& rest) {
    std::string state_text;
    std::string record = first_word(rest, &state_text);
    auto r = record_names().find(record);
    auto s = state_names().find(state_text);
    // Both lookups must succeed before the iterators are dereferenced below.
    if (r == record_names().end() || s == state_names().end()) return fail("bad option check: " + rest);
    if (protocol_.negotiation().state(r->second) != s->second)
      fail("option " + record + " is not " + state_text);
  }

  void run(const ScriptLine& line) {
    const std::string& verb = line.verb;
    // The verbs that drive the protocol. Output of earlier lines must be checked before one of
    // them runs, or it would mix with the new output. A new verb that calls the protocol to act
    // belongs in this list; settings and checks do not.
    static const char* const kActions[] = {"open", "server", "type", "resize", "special", "close"};
    for (const char* action : kActions)
      if (verb == action) check_all_stated();
    std::string data;
    if (verb == "set") return setting(line.rest);
    if (verb == "env") return environment(line.rest);
    // Only stores the size in the sink; the report itself is asked for by resize.
    if (verb == "size") {
      std::istringstream in(line.rest);
      in >> sink_.size.columns >> sink_.size.rows;
      return;
    }
    if (verb == "open") return protocol_.open_negotiation();
    if (verb == "server") {
      if (bytes(line.rest, data)) server(line, data);
      return;
    }
    if (verb == "type") {
      if (bytes(line.rest, data)) protocol_.send(data.data(), data.size());
      return;
    }
    if (verb == "resize") return protocol_.send_window_size();
    if (verb == "special") return protocol_.special(std::stoi(line.rest));
    if (verb == "close") return protocol_.end_of_stream();
    if (verb == "client" || verb == "engine") {
      // The check covers the whole output since the last one, not a prefix, and an empty list
      // states that nothing came. The buffer is cleared even after a mismatch, so the same bytes
      // are not reported twice.
      std::string& got = verb == "client" ? client_ : sink_.engine;
      if (!bytes(line.rest, data)) return;
      if (got != data) fail(verb + " expected " + show(data) + ", got " + show(got));
      got.clear();
      return;
    }
    if (verb == "discipline") return expect_event("discipline " + line.rest);
    if (verb == "charset") return expect_event("charset " + line.rest);
    if (verb == "gmcp" || verb == "mssp") return expect_event(verb + " " + line.rest);
    if (verb == "edit") {
      std::string message_text;
      std::string kind = first_word(line.rest, &message_text);
      expect_event("edit " + kind);
      if (!bytes(message_text, data)) return;
      // The event list carries only "edit" and the kind; message bodies are in sink_.edits, hence
      // a separate position for them.
      std::size_t index = edits_seen_++;
      if (index >= sink_.edits.size()) return fail("no edit message recorded");
      if (sink_.edits[index].message != data)
        fail("edit message expected " + show(data) + ", got " + show(sink_.edits[index].message));
      return;
    }
    if (verb == "option") return option(line.rest);
    if (verb == "compressing") {
      if (protocol_.compressing() != (line.rest == "yes")) fail("compressing is not " + line.rest);
      return;
    }
    // Warnings are taken in order, but the text only has to occur somewhere in the next one.
    if (verb == "warning") {
      if (warnings_seen_ >= sink_.warnings.size()) return fail("expected a warning, none came");
      if (sink_.warnings[warnings_seen_].find(line.rest) == std::string::npos)
        fail("warning \"" + sink_.warnings[warnings_seen_] + "\" does not say " + line.rest);
      ++warnings_seen_;
      return;
    }
    // Reads the error without consuming it, so the check can be repeated.
    if (verb == "stream-error") {
      if (protocol_.stream_error().find(line.rest) == std::string::npos)
        fail("stream error \"" + protocol_.stream_error() + "\" does not say " + line.rest);
      return;
    }
    fail("unknown directive " + verb);
  }

  const TelnetScript& script_;
  ChunkPlan plan_;
  RecordingSink sink_;
  SessionConfig config_;
  std::string client_;
  // Must stay below config_, sink_ and client_: members are built in declaration order and
  // destroyed in reverse, so what the protocol is given exists before it and outlives it.
  TelnetProtocol protocol_;
  std::vector<std::string> failures_;
  // The positions below count the sink's entries already checked; the lists themselves are not
  // emptied.
  std::size_t events_seen_ = 0;
  std::size_t edits_seen_ = 0;
  std::size_t warnings_seen_ = 0;
  int line_ = 0;
};

}  // namespace

// Appends to out without clearing it, so callers start with an empty string. IAC SB "a"*2 13 gives
// 255 250 97 97 13.
bool parse_bytes(const std::string& text, std::string& out, std::string& error) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::string token;
    if (text[i] == '"') {
      if (!decode_quoted(text, i, token, error)) return false;
    } else {
      // A word ends at whitespace or a star, leaving the star for parse_repeat. The star must
      // touch its token: after a space it would begin an empty word and fail.
      std::size_t start = i;
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '*') ++i;
      if (!parse_word(text.substr(start, i - start), token, error)) return false;
    }
    if (!parse_repeat(text, i, token)) {
      error = "bad repetition";
      return false;
    }
    out += token;
  }
  return true;
}

bool read_telnet_script(const std::string& path, TelnetScript& script, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    // Blank and comment lines count too, so failures and ChunkPlan::split_line refer to the real
    // lines of the file.
    ++number;
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos || text[start] == '#') continue;
    std::string rest;
    std::string verb = first_word(text, &rest);
    // Becomes a flag and not a playable line, so it works wherever it stands in the file.
    if (verb == "nosplit") {
      script.split = false;
      continue;
    }
    script.lines.push_back({number, verb, rest});
  }
  return true;
}

std::vector<std::string> play_telnet_script(const TelnetScript& script, const ChunkPlan& plan) {
  // A new Player for each call means no protocol state or output carries over from one plan to the
  // next.
  Player player(script, plan);
  return player.play();
}

}  // namespace zelbar::testing
