/*
 * Wraps the matches of marker patterns in a displayed text with the escape sequences of their
 * attributes. A MarkerNode splits its pattern into steps when it is built, and find walks them
 * from a given position. Markers holds the nodes in an ordered list and mirrors them in a key
 * table, so insert, remove and clear must change both. For one text, apply gathers the candidates,
 * lets next_choice pick the earliest match, copies it between its sequences and goes on after its
 * end, so marked stretches do not overlap.
 */
#include "defs/markers.h"

#include <cstring>

#include "defs/text_utils.h"
#include "defs/defs_host.h"

namespace zelbar {

namespace {

// Below this many markers, searching each costs less than looking the text
// up in the index first.
constexpr int kIndexFrom = 8;

bool is_wildcard(char c) { return c == '&' || c == '$'; }

const char* literal_end(const char* p) {
  const char* amp = find_unescaped(p, '&');
  const char* dollar = find_unescaped(p, '$');
  return amp < dollar ? amp : dollar;
}

const char* first_delimiter(const char* bytes, std::int32_t n, std::string_view delimiters) {
  if (n <= 0) return nullptr;
  const char* d = bytes_find_any(bytes, n, delimiters.data(), static_cast<std::int32_t>(delimiters.size()));
  return d && d < bytes + n ? d : nullptr;
}

const char* last_delimiter(const char* bytes, std::int32_t n, std::string_view delimiters) {
  if (n <= 0) return nullptr;
  const char* d = bytes_find_any_last(bytes, n, delimiters.data(), static_cast<std::int32_t>(delimiters.size()));
  return d && d < bytes + n ? d : nullptr;
}

}  // namespace

bool has_adjacent_wildcards(std::string_view pattern) {
  for (std::size_t i = 0; i + 1 < pattern.size(); ++i)
    if (is_wildcard(pattern[i]) && is_wildcard(pattern[i + 1])) return true;
  return false;
}

MarkerNode::MarkerNode(std::string pattern, bool anchored, std::int32_t attribute)
    : pattern_(std::move(pattern)), attribute_(attribute), anchored_(anchored) {
  wildcards_ = pattern_.find_first_of("&$") != std::string::npos;
  sequences_ = attribute_sequences(attribute_);
  const char* base = pattern_.c_str();
  const char* p = base;
  std::string_view longest;
  while (*p) {
    Step step;
    if (wildcards_ && is_wildcard(*p)) step.wildcard = *p++;
    // A pattern without wildcards becomes one step that spans it. With wildcards, "hit $" gives
    // the literal "hit " and then '$' with an empty literal.
    const char* end = wildcards_ ? literal_end(p) : base + pattern_.size();
    step.literal_start = static_cast<std::int32_t>(p - base);
    step.literal_length = static_cast<std::int32_t>(end - p);
    if (end - p > static_cast<std::ptrdiff_t>(longest.size())) longest = std::string_view(p, end - p);
    steps_.push_back(step);
    p = end;
  }
  // A text without this literal cannot match, which is what lets the list skip the marker. On
  // equal lengths the earlier literal is kept.
  key_.choose(longest);
}

void MarkerNode::set_attribute(std::int32_t code) {
  attribute_ = code;
  sequences_ = attribute_sequences(code);
}

bool MarkerNode::find(const char* text, std::int32_t length, std::int32_t pos, std::string_view delimiters,
                      std::int32_t& match_start, std::int32_t& match_end) const {
  bool found = wildcards_ ? find_with_wildcards(text, length, pos, delimiters, match_start, match_end)
                          : find_literal(text, length, pos, match_start, match_end);
  // An empty stretch marks nothing and would never move the marking on.
  return found && match_end > match_start;
}

bool MarkerNode::find_literal(const char* text, std::int32_t length, std::int32_t pos, std::int32_t& match_start,
                              std::int32_t& match_end) const {
  std::int32_t n = static_cast<std::int32_t>(pattern_.size());
  const char* at = bytes_find(text + pos, length - pos, pattern_.data(), n);
  // pos is 0 when next_choice searches an anchored marker, because it does so on the first pass
  // only; an occurrence further on does not count.
  if (!at || (anchored_ && at != text + pos)) return false;
  match_start = static_cast<std::int32_t>(at - text);
  match_end = match_start + n;
  return true;
}

bool MarkerNode::find_with_wildcards(const char* text, std::int32_t length, std::int32_t pos,
                                     std::string_view delimiters, std::int32_t& match_start,
                                     std::int32_t& match_end) const {
  bool starts_with_wildcard = !steps_.empty() && steps_.front().wildcard;
  // With an anchored pattern a leading wildcard captures from pos itself, so there is no literal
  // to pin and no word start to look for.
  bool anchor = anchored_ && !starts_with_wildcard;
  bool start_rule = !anchored_ && starts_with_wildcard;
  std::int32_t cur = pos;
  std::int32_t start = -1;
  for (const Step& step : steps_) {
    bool ends = step.literal_length == 0;
    std::int32_t capture_start = cur;
    std::int32_t capture_end = length;
    std::int32_t after_literal = length;
    std::int32_t literal_at = cur;
    if (!ends) {
      const char* at = bytes_find(text + cur, length - cur, pattern_.data() + step.literal_start, step.literal_length);
      if (!at) return false;
      literal_at = static_cast<std::int32_t>(at - text);
      if (anchor && literal_at != cur) return false;
      anchor = false;
      capture_end = literal_at;
      after_literal = literal_at + step.literal_length;
    }
    if (!step.wildcard) {
      if (start < 0) start = literal_at;
      cur = after_literal;
      continue;
    }
    if (step.wildcard == '$') {
      const char* capture = text + capture_start;
      std::int32_t n = capture_end - capture_start;
      if (start_rule && !ends) {
        // With a space as delimiter, "$ hits" on "the orc hits" first captures 0 to 7; the last
        // space is at 3, so the match starts at 4 and covers "orc hits".
        if (const char* d = last_delimiter(capture, n, delimiters)) capture_start = static_cast<std::int32_t>(d - text) + 1;
      } else if (ends) {
        // With no literal after it, '$' stops before the first delimiter: "hit $" on "you hit orc
        // now" captures 8 to 11, and the match is 4 to 11.
        if (const char* d = first_delimiter(capture, n, delimiters)) capture_end = static_cast<std::int32_t>(d - text);
      } else if (first_delimiter(capture, n, delimiters)) {
        return false;
      }
    }
    start_rule = false;
    if (start < 0) start = capture_start;
    cur = ends ? capture_end : after_literal;
  }
  // start is still -1 only when there are no steps; the stretch is then empty and find turns it
  // down.
  match_start = start < 0 ? pos : start;
  match_end = cur;
  return true;
}

std::string Markers::lookup_key(std::string_view pattern, bool anchored) {
  std::string key(1, anchored ? '^' : '-');
  key += pattern;
  return key;
}

Markers::Position Markers::lookup(std::string_view pattern, bool anchored) {
  KeyedNodes<MarkerNode>::Hit hit = keys_.find(lookup_key(pattern, anchored));
  if (hit.count == 0) return list_.end();
  if (hit.node) return list_.position_of(hit.node);
  // Reached when several markers share the key, and also when one is left of several, as the table
  // has then forgotten which.
  return list_.find([&](const MarkerNode& m) { return m.anchored() == anchored && m.pattern() == pattern; });
}

Markers::Markers() : list_(kIndexFrom) {}

MarkerNode* Markers::insert(std::unique_ptr<MarkerNode> node, int nice) {
  MarkerNode* added = list_.insert(std::move(node), nice);
  keys_.add(lookup_key(added->pattern(), added->anchored()), added);
  return added;
}

void Markers::remove(Position position) {
  if (!*position) return;
  // Must run before the list lets go of the node, since the key text and the address are read from
  // it.
  keys_.remove(lookup_key((*position)->pattern(), (*position)->anchored()), position->get());
  list_.remove(position);
}

void Markers::clear() {
  list_.clear();
  keys_.clear();
}

Markers::Candidate* Markers::next_choice(const char* text, std::int32_t length, std::int32_t pos, bool first_pass,
                                         std::string_view delimiters) {
  Candidate* best = nullptr;
  for (Candidate& c : candidates_) {
    if (c.finished) continue;
    // A start below pos is the initial -1 or a match that the last marking overtook. If one marker
    // matches 2 to 5 and another 3 to 6, the first is marked and the second is searched again from
    // 5. Matches at or after pos stay pending without a new search.
    if (c.match_start < pos) {
      if ((c.node->anchored() && !first_pass) ||
          !c.node->find(text, length, pos, delimiters, c.match_start, c.match_end)) {
        c.finished = true;
        continue;
      }
    }
    if (c.match_start < length && (!best || c.match_start < best->match_start)) best = &c;
  }
  return best;
}

bool Markers::apply(DynString& result, const char* text, std::int32_t length, std::string_view delimiters) {
  result.clear();
  if (length <= 0) return true;
  // Only the markers whose literal can be in the text take part; that holds
  // for every later search too, as they look at less of the text.
  candidates_.clear();
  list_.for_each_candidate(text, length, [&](const MarkerNode* m) {
    candidates_.push_back({m, -1, 0, false});
    return false;
  });
  std::int32_t pos = 0;
  bool first_pass = true;
  while (Candidate* c = next_choice(text, length, pos, first_pass, delimiters)) {
    const AttributeSequences& seq = c->node->sequences();
    // For "an orc hits" with a match from 3 to 6 this appends "an ", the start sequence, "orc" and
    // the end sequence; " hits" follows after the loop. A failed append skips the rest of the
    // chain.
    if (!result.append(text + pos, c->match_start - pos) ||
        !result.append(seq.start, static_cast<std::int32_t>(std::strlen(seq.start))) ||
        !result.append(text + c->match_start, c->match_end - c->match_start) ||
        !result.append(seq.end, static_cast<std::int32_t>(std::strlen(seq.end))))
      return false;
    // find accepts no empty match, so pos grows on each round and the loop ends.
    pos = c->match_end;
    first_pass = false;
  }
  return result.append(text + pos, length - pos);
}

DynString& Markers::work(DynContext& context) {
  // The context matters on the first call alone; later calls return the same string, which this
  // object owns.
  if (!work_) work_ = std::make_unique<DynString>(DynString::create(context, 99));
  return *work_;
}

bool apply_markers(DefsHost& host, DynString& result, const char* text, std::int32_t length) {
  return host.markers().apply(result, text, length, host.word_delimiters());
}

void print_with_markers(DefsHost& host, const char* text, std::int32_t length, bool add_newline) {
  Markers& markers = host.markers();
  if (markers.empty()) {
    // Nothing to insert: the text goes out as it is.
    if (length > 0) host.screen_write(text, length);
  } else {
    DynString& work = markers.work(host.strings());
    bool ok = apply_markers(host, work, text, length);
    // After a failure the part built so far is still shown, then the error is reported and the
    // newline is left out.
    if (work.length() > 0) host.screen_write(work.c_str(), work.length());
    if (!ok) {
      host.report_error();
      return;
    }
  }
  if (add_newline) host.screen_write("\r\n", 2);
}

}  // namespace zelbar
