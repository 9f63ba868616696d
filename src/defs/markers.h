// Markers: the first stretch of a displayed text that matches a marker's
// pattern is wrapped in the escape sequences of the marker's attribute.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "defs/attributes.h"
#include "defs/dyn_string.h"
#include "defs/keyed_nodes.h"
#include "defs/ordered_list.h"
#include "defs/patterns.h"
#include "defs/patterns_index.h"

namespace zelbar {

class DefsHost;

class MarkerNode {
 public:
  MarkerNode(std::string pattern, bool anchored, std::int32_t attribute);

  std::unique_ptr<MarkerNode> next;

  const std::string& pattern() const { return pattern_; }
  bool anchored() const { return anchored_; }
  bool has_wildcards() const { return wildcards_; }
  std::int32_t attribute() const { return attribute_; }
  void set_attribute(std::int32_t code);
  const AttributeSequences& sequences() const { return sequences_; }
  const LiteralKey& key() const { return key_; }

  // The marker's next match at or after pos (never an empty one).
  bool find(const char* text, std::int32_t length, std::int32_t pos, std::string_view delimiters,
            std::int32_t& match_start, std::int32_t& match_end) const;

 private:
  struct Step {
    char wildcard = 0;  // '&', '$', or 0 for a literal alone
    std::int32_t literal_start = 0;
    std::int32_t literal_length = 0;
  };
  bool find_literal(const char* text, std::int32_t length, std::int32_t pos, std::int32_t& match_start,
                    std::int32_t& match_end) const;
  bool find_with_wildcards(const char* text, std::int32_t length, std::int32_t pos, std::string_view delimiters,
                           std::int32_t& match_start, std::int32_t& match_end) const;

  std::string pattern_;  // unescaped, without the leading "^"
  std::int32_t attribute_;
  bool anchored_;
  bool wildcards_;
  AttributeSequences sequences_;
  std::vector<Step> steps_;
  LiteralKey key_;
};

// True when "&" or "$" stands directly before another "&" or "$".
bool has_adjacent_wildcards(std::string_view pattern);

struct MarkerKeyOf {
  const LiteralKey& operator()(const MarkerNode& node) const { return node.key(); }
};

class Markers {
 public:
  using Position = IndexedList<MarkerNode, MarkerKeyOf>::Position;

  Markers();

  Position lookup(std::string_view pattern, bool anchored);
  MarkerNode* insert(std::unique_ptr<MarkerNode> node, int nice);
  void remove(Position position);
  void clear();
  MarkerNode* first() const { return list_.first(); }
  int size() const { return list_.size(); }
  bool empty() const { return list_.empty(); }

  // The text with every marker applied, into result. False when a string
  // operation failed (engine_error tells which); result holds what was done.
  bool apply(DynString& result, const char* text, std::int32_t length, std::string_view delimiters);

  // Kept between calls, for print_with_markers.
  DynString& work(DynContext& context);

 private:
  // One marker's part in a marking pass, in list order.
  struct Candidate {
    const MarkerNode* node;
    std::int32_t match_start;  // -1: none pending
    std::int32_t match_end;
    bool finished;
  };
  // The marker whose match starts first, earlier in the list on equal starts.
  Candidate* next_choice(const char* text, std::int32_t length, std::int32_t pos, bool first_pass,
                         std::string_view delimiters);

  // The lookup key of a pattern: whether it is anchored, then the pattern.
  static std::string lookup_key(std::string_view pattern, bool anchored);

  IndexedList<MarkerNode, MarkerKeyOf> list_;
  KeyedNodes<MarkerNode> keys_;
  std::vector<Candidate> candidates_;
  std::unique_ptr<DynString> work_;
};

bool apply_markers(DefsHost& host, DynString& result, const char* text, std::int32_t length);
// Applies the markers and writes the result to the terminal, then "\r\n" when asked.
void print_with_markers(DefsHost& host, const char* text, std::int32_t length, bool add_newline);

}  // namespace zelbar
