// Actions and prompts: triggers on server lines and on prompt candidates.
// Both are ordered lists of the same node; only the first definition of a
// list that matches a text runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "defs/keyed_nodes.h"
#include "defs/ordered_list.h"
#include "defs/patterns.h"
#include "defs/patterns_index.h"
#include "defs/plain_line.h"

namespace zelbar {

enum ActionKind : std::int32_t { kActionPlain = 0, kActionRegex = 1 };

struct ActionNode {
  std::unique_ptr<ActionNode> next;
  std::string command;  // as typed after the "="
  std::string label;
  std::int32_t active = 1;
  // The pattern and what is prepared from it: change them through
  // ActionList::set_pattern, which keeps the list's index current.
  std::int32_t kind = kActionPlain;
  std::string pattern;    // as typed, not unescaped
  RegexPattern compiled;  // kind regex only
  ActionPattern plain;    // kind plain only: the pattern prepared for matching

  char kind_char() const { return kind == kActionRegex ? '%' : '>'; }
  char state_char() const { return active ? '+' : '-'; }
};

// Regular expressions and patterns with variable forms have no literal key:
// they are always tried.
struct ActionKeyOf {
  LiteralKey operator()(const ActionNode& node) const {
    return node.kind == kActionPlain && node.plain.filterable() ? node.plain.key() : LiteralKey();
  }
};

class ActionList {
 public:
  using Position = IndexedList<ActionNode, ActionKeyOf>::Position;

  ActionList();

  Position by_label(std::string_view label);
  Position by_pattern(std::string_view pattern);
  ActionNode* insert(std::unique_ptr<ActionNode> node, int nice);
  void remove(Position position);
  void clear();
  // Replaces the pattern of a node of this list (or of one about to be
  // inserted). A node's label is set before it is inserted and never changes.
  void set_pattern(ActionNode& node, std::string text, std::int32_t kind, RegexPattern regex);
  ActionNode* first() const { return list_.first(); }
  int size() const { return list_.size(); }
  // Whether a label starts with "~": that definition matches the plain line.
  bool has_plain_labels();
  bool empty() const { return list_.empty(); }

  // The first active definition that matches the text, with its captures.
  // With plain, the definitions it applies to match its text instead;
  // matched_plain tells which text the captures point into.
  ActionNode* first_match(DefsHost& host, const char* text, std::int32_t length, MatchOffsets& offsets,
                          PlainLine* plain = nullptr, bool* matched_plain = nullptr);

 private:
  // The first node of the list that the lookup names.
  template <typename Holds>
  Position first_holding(const KeyedNodes<ActionNode>& keys, std::string_view key, Holds holds);

  IndexedList<ActionNode, ActionKeyOf> list_;
  int plain_labels_ = 0;
  bool plain_labels_known_ = false;
  KeyedNodes<ActionNode> labels_;
  KeyedNodes<ActionNode> patterns_;
};

// The two lists and the counter of anonymous labels.
class Actions {
 public:
  ActionList& actions() { return actions_; }
  ActionList& prompts() { return prompts_; }
  // Triggers on GMCP messages: the pattern is a message or package name.
  ActionList& gmcp_actions() { return gmcp_actions_; }
  // The next free numeric label for an anonymous action.
  std::string next_anonymous_label();

 private:
  ActionList actions_;
  ActionList prompts_;
  ActionList gmcp_actions_;
  std::int64_t anonymous_counter_ = 0;
};

}  // namespace zelbar
