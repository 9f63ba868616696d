/*
 * Matches lines of text against wildcard patterns and POSIX regular expressions and reports the
 * captures as byte offsets. A PlainPattern is parsed into steps once, and match walks them over a
 * line. ActionPattern parses a stored pattern ahead of time unless it contains variable forms;
 * then match_pattern substitutes, unescapes and parses it anew for each line. Both routes end in
 * match_prepared, which reports a missing digit. RegexPattern fills the same MatchOffsets. A
 * failed match may leave the offsets partly filled, so they count only after a success.
 */
#include "defs/patterns.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "defs/dyn_string.h"
#include "defs/engine_error.h"
#include "defs/text_utils.h"
#include "defs/defs_host.h"

namespace zelbar {

// --- Filter ------------------------------------------------------------------------------

void LiteralKey::choose(std::string_view literal) {
  const auto* p = reinterpret_cast<const unsigned char*>(literal.data());
  std::size_t n = literal.size();
  count_ = 0;
  if (n == 0) {
    kind_ = Kind::None;
  } else if (n == 1) {
    kind_ = Kind::Byte;
    slots_[0] = p[0];
  } else if (n == 2) {
    kind_ = Kind::Pair;
    slots_[0] = static_cast<std::uint16_t>(pair_slot(p));
  } else {
    kind_ = Kind::Triples;
    // Up to four triples spread over the literal; the index keeps to the one
    // it sees least often in the texts.
    std::size_t last = n - 3;
    for (std::size_t k = 0; k < kMaxTriples && k <= last; ++k) {
      // With four triples, a 12-byte literal has last = 9 and gives the offsets 0, 3, 6 and 9.
      // With 5 bytes last is 2, and k = 0, 1, 2 leads to 0, 0 and 1; the repeated offset is
      // skipped.
      std::size_t at = last * k / (kMaxTriples - 1);
      if (k > 0 && at == last * (k - 1) / (kMaxTriples - 1)) continue;
      slots_[count_++] = static_cast<std::uint16_t>(triple_slot(p + at));
    }
  }
}

// --- Reading a plain pattern -------------------------------------------------------------

namespace {

bool is_wildcard(char c) { return c == '&' || c == '$'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The end of the literal that starts at p: the next wildcard that no backslash escapes.
const char* literal_end(const char* p) {
  const char* amp = find_unescaped(p, '&');
  const char* dollar = find_unescaped(p, '$');
  return amp < dollar ? amp : dollar;
}

const char* read_number(const char* p, int& n) {
  long value = 0;
  while (is_digit(*p)) {
    // Digits past the limit are consumed but no longer added, which keeps the value within int.
    if (value < INT_MAX / 10) value = value * 10 + (*p - '0');
    ++p;
  }
  n = static_cast<int>(value);
  return p;
}

bool contains_delimiter(const char* bytes, std::int32_t n, std::string_view delimiters) {
  return n > 0 && bytes_find_any(bytes, n, delimiters.data(), static_cast<std::int32_t>(delimiters.size())) != nullptr;
}

}  // namespace

PlainPattern::PlainPattern(std::string text) : text_(std::move(text)) {
  const char* base = text_.c_str();
  const char* p = base;
  bool caret = *p == '^';
  if (caret) ++p;
  // A caret before a literal pins it to the line start. Before a wildcard it only keeps the start
  // rule off, as the first capture begins at 0 anyway.
  if (is_wildcard(*p))
    start_rule_ = !caret;
  else if (*p)
    anchor_ = caret;
  std::string_view longest;
  while (*p) {
    Step step;
    if (is_wildcard(*p)) {
      char c = *p++;
      if (!is_digit(*p)) {
        // Parsing stops, but the steps read so far stay and are matched first: for "foo &bar" the
        // error comes up only on lines that contain "foo ".
        ending_ = Ending::MissingDigit;
        missing_after_ = c;
        break;
      }
      p = read_number(p, step.wildcard);
      // Captures use slots 1 to 9, as slot 0 is kept for the whole line. "&12" is read as the
      // number 12, not as 1 followed by a literal "2".
      if (step.wildcard < 1 || step.wildcard > 9) {
        ending_ = Ending::BadNumber;
        break;
      }
      step.word = c == '$';
    }
    const char* end = literal_end(p);
    step.literal_start = static_cast<std::int32_t>(p - base);
    step.literal_length = static_cast<std::int32_t>(end - p);
    if (end - p > static_cast<std::ptrdiff_t>(longest.size())) longest = std::string_view(p, end - p);
    steps_.push_back(step);
    p = end;
  }
  key_.choose(longest);
}

// Walks the steps: each literal is found at its first occurrence after the
// previous one, and the pending wildcard captures what lies between.
PatternOutcome PlainPattern::match(const char* line, std::int32_t length, std::string_view delimiters,
                                   MatchOffsets& offsets) const {
  offsets = MatchOffsets{};
  std::int32_t pos = 0;
  bool anchor = anchor_;
  bool start_rule = start_rule_;
  const std::int32_t delimiter_count = static_cast<std::int32_t>(delimiters.size());
  // With a space as delimiter, "$1 hits &2" on "the orc hits you" finds " hits " at 7. The start
  // rule cuts the first capture from 0-7 to 4-7, "orc"; pos becomes 13 and the second capture is
  // 13-16, "you".
  for (const Step& step : steps_) {
    bool ends = step.literal_length == 0;
    std::int32_t capture_start = pos;
    std::int32_t capture_end = length;
    std::int32_t next = length;
    if (!ends) {
      const char* found = bytes_find(line + pos, length - pos, text_.data() + step.literal_start, step.literal_length);
      if (!found) return PatternOutcome::NoMatch;
      std::int32_t at = static_cast<std::int32_t>(found - line);
      if (anchor && at != pos) return PatternOutcome::NoMatch;
      anchor = false;
      capture_end = at;
      next = at + step.literal_length;
    }
    if (step.wildcard == 0) {
      pos = next;
      continue;
    }
    if (step.word && capture_end > 0) {
      const char* capture = line + capture_start;
      std::int32_t n = capture_end - capture_start;
      // Tested before ends, so a lone "$1" takes what follows the last delimiter: "the orc" gives
      // 4 to 7.
      if (start_rule) {
        const char* d = n > 0 ? bytes_find_any_last(capture, n, delimiters.data(), delimiter_count) : nullptr;
        if (d && d < capture + n) capture_start = static_cast<std::int32_t>(d - line) + 1;
      } else if (ends) {
        const char* d = n > 0 ? bytes_find_any(capture, n, delimiters.data(), delimiter_count) : nullptr;
        if (d && d < capture + n) capture_end = static_cast<std::int32_t>(d - line);
      } else if (contains_delimiter(capture, n, delimiters)) {
        return PatternOutcome::NoMatch;
      }
    }
    if (capture_end > 0) start_rule = false;
    offsets.first[step.wildcard] = capture_start;
    offsets.last[step.wildcard] = capture_end;
    // A wildcard directly followed by another leaves the rest of the line to it.
    pos = ends ? capture_end : next;
  }
  if (ending_ == Ending::MissingDigit) return PatternOutcome::MissingDigit;
  if (ending_ == Ending::BadNumber) return PatternOutcome::NoMatch;
  offsets.first[0] = 0;
  offsets.last[0] = length;
  return PatternOutcome::Match;
}

// --- Matching stored patterns ------------------------------------------------------------

bool pattern_has_variable_forms(std::string_view pattern) {
  return pattern.find("${") != std::string_view::npos || pattern.find("@{") != std::string_view::npos ||
         pattern.find("#{") != std::string_view::npos;
}

namespace {

bool match_prepared(DefsHost& host, const PlainPattern& pattern, const char* line, std::int32_t length,
                    MatchOffsets& offsets) {
  PatternOutcome outcome = pattern.match(line, length, host.word_delimiters(), offsets);
  if (outcome == PatternOutcome::MissingDigit) {
    host.print_message("#error: bad action pattern `%s'\n#missing digit after `%c'\n", pattern.text().c_str(),
                         pattern.missing_digit_after());
  }
  return outcome == PatternOutcome::Match;
}

}  // namespace

bool match_pattern(DefsHost& host, const char* pattern, const char* line, std::int32_t length,
                   MatchOffsets& offsets) {
  offsets = MatchOffsets{};
  DynString work(host.strings());
  int& error = host.strings().engine_error;
  int saved_error = error;
  // engine_error is shared through the host's strings. Clearing it lets the test below see only an
  // error of this substitution, and both exits put the earlier value back.
  error = kErrorNone;
  bool substituted = host.substitute_pattern(work, pattern);
  if (error != kErrorNone) {
    host.report_error();
    error = saved_error;
    return false;
  }
  error = saved_error;
  std::string text = substituted ? std::string(work.view()) : std::string(pattern);
  // Unescaping works in place and returns the new length. It comes after substitution, so
  // backslashes in substituted text are processed as well.
  text.resize(static_cast<std::size_t>(unescape_bytes(text.data(), static_cast<std::int32_t>(text.size()))));
  return match_prepared(host, PlainPattern(std::move(text)), line, length, offsets);
}

void ActionPattern::set(const std::string& stored) {
  stored_ = stored;
  dynamic_ = pattern_has_variable_forms(stored);
  if (dynamic_) {
    // The final text is not known before substitution, so no steps are prepared, and those of an
    // earlier pattern are dropped.
    prepared_ = PlainPattern();
    return;
  }
  std::string text = stored;
  text.resize(static_cast<std::size_t>(unescape_bytes(text.data(), static_cast<std::int32_t>(text.size()))));
  prepared_ = PlainPattern(std::move(text));
}

bool ActionPattern::matches(DefsHost& host, const char* line, std::int32_t length, MatchOffsets& offsets) const {
  if (dynamic_) return match_pattern(host, stored_.c_str(), line, length, offsets);
  return match_prepared(host, prepared_, line, length, offsets);
}

// --- Regular expressions -----------------------------------------------------------------

void RegexPattern::Release::operator()(regex_t* regex) const {
  // regfree releases what regcomp allocated inside the struct and needs the struct intact, so
  // delete comes second.
  regfree(regex);
  delete regex;
}

bool RegexPattern::compile(const std::string& unescaped, std::string& error) {
  // The earlier expression goes first, so it cannot go on matching after a failed compile.
  reset();
  auto regex = std::make_unique<regex_t>();
  int code = regcomp(regex.get(), unescaped.c_str(), REG_EXTENDED);
  if (code == 0) {
    // Until regcomp succeeds the struct has a plain deleter, since there is nothing for regfree to
    // release; from here on regex_ owns it.
    regex_.reset(regex.release());
    return true;
  }
  // The first call only asks for the size, which includes the terminating zero; the resize below
  // cuts that off again.
  std::size_t size = regerror(code, regex.get(), nullptr, 0);
  std::string message(size, '\0');
  if (size > 0) regerror(code, regex.get(), message.data(), size);
  message.resize(std::strlen(message.c_str()));
  error = message.empty() ? "regerror" : message;
  return false;
}

bool RegexPattern::matches(const char* line, std::int32_t length, MatchOffsets& offsets) const {
  offsets = MatchOffsets{};
  if (!regex_) return false;
  regmatch_t groups[10];
  int flags = 0;
#ifdef REG_STARTEND
  // The line's length, not its first zero byte, ends it.
  groups[0].rm_so = 0;
  // With REG_STARTEND, groups[0] is also an input that gives the range to search. Without the
  // flag, regexec reads up to a zero byte, so the line must have one.
  groups[0].rm_eo = length;
  flags |= REG_STARTEND;
#endif
  if (regexec(regex_.get(), line, 10, groups, flags) != 0) return false;
  for (int i = 1; i < 10; ++i) {
    // A group that took no part in the match has offsets of -1; its slot keeps the default.
    if (groups[i].rm_so < 0 || groups[i].rm_eo < groups[i].rm_so) continue;
    offsets.first[i] = static_cast<std::int32_t>(groups[i].rm_so);
    offsets.last[i] = static_cast<std::int32_t>(groups[i].rm_eo);
  }
  // Slot 0 is the line, not the matched part: "(or)c" on "the orc" gives 4 to 6 in slot 1 and 0 to
  // 7 here.
  offsets.first[0] = 0;
  offsets.last[0] = length;
  return true;
}

}  // namespace zelbar
