/*
 * Keeps ordered lists of triggers and finds the first active one that matches a line. The list
 * owns the nodes and sets their order, while two lookups, by label and by pattern, hold plain
 * pointers to the same nodes. Insertion, removal and pattern changes therefore have to update both
 * sides together.
 */
#include "defs/actions.h"

#include "defs/defs_host.h"

namespace zelbar {

namespace {
// Below this many definitions, trying each pattern costs less than
// looking the line up in the index first.
constexpr int kIndexFrom = 16;
}  // namespace

ActionList::ActionList() : list_(kIndexFrom) {}

void ActionList::set_pattern(ActionNode& node, std::string text, std::int32_t kind, RegexPattern regex) {
  // A node still to be inserted is not in the lookup yet; insert adds it later under the pattern
  // set here.
  const bool listed = *list_.position_of(&node) != nullptr;
  // Must come before the assignment, because the entry is filed under the old pattern.
  if (listed) patterns_.remove(node.pattern, &node);
  node.pattern = std::move(text);
  if (listed) patterns_.add(node.pattern, &node);
  node.kind = kind;
  node.compiled = std::move(regex);
  node.plain.set(kind == kActionPlain ? node.pattern : std::string());
  // The literal key is derived from the kind and the prepared pattern, so the list is told only
  // after both are set.
  list_.keys_changed();
}

// When the lookup has entries for the key but names no single node, the list is walked in order,
// so that the earliest definition is returned.
template <typename Holds>
ActionList::Position ActionList::first_holding(const KeyedNodes<ActionNode>& keys, std::string_view key, Holds holds) {
  KeyedNodes<ActionNode>::Hit hit = keys.find(key);
  if (hit.count == 0) return list_.end();
  if (hit.node) return list_.position_of(hit.node);
  return list_.find(holds);
}

ActionList::Position ActionList::by_label(std::string_view label) {
  return first_holding(labels_, label, [&](const ActionNode& n) { return n.label == label; });
}

ActionList::Position ActionList::by_pattern(std::string_view pattern) {
  return first_holding(patterns_, pattern, [&](const ActionNode& n) { return n.pattern == pattern; });
}

// The count is made on demand and kept until insert, remove or clear drops it. A pattern change
// need not, as labels never change.
bool ActionList::has_plain_labels() {
  if (!plain_labels_known_) {
    plain_labels_ = 0;
    for (ActionNode* n = list_.first(); n; n = n->next.get())
      if (!n->label.empty() && n->label[0] == '~') ++plain_labels_;
    plain_labels_known_ = true;
  }
  return plain_labels_ > 0;
}

ActionNode* ActionList::insert(std::unique_ptr<ActionNode> node, int nice) {
  plain_labels_known_ = false;
  ActionNode* added = list_.insert(std::move(node), nice);
  labels_.add(added->label, added);
  patterns_.add(added->pattern, added);
  return added;
}

void ActionList::remove(Position position) {
  // An empty position is ignored, so the result of a failed lookup can be passed in directly.
  if (!*position) return;
  plain_labels_known_ = false;
  // The lookups go first, since they need the node's label and pattern, and removing it from the
  // list may destroy it.
  labels_.remove((*position)->label, position->get());
  patterns_.remove((*position)->pattern, position->get());
  list_.remove(position);
}

void ActionList::clear() {
  list_.clear();
  labels_.clear();
  patterns_.clear();
  plain_labels_known_ = false;
}

ActionNode* ActionList::first_match(DefsHost& host, const char* text, std::int32_t length, MatchOffsets& offsets,
                                    PlainLine* plain, bool* matched_plain) {
  ActionNode* found = nullptr;
  auto try_node = [&](ActionNode* node) {
    // Inactive definitions keep their place in the list but let later ones match.
    if (!node->active) return false;
    const bool use_plain = plain != nullptr && plain->applies_to(node->label);
    const char* t = use_plain ? plain->text().data() : text;
    const auto n = use_plain ? static_cast<std::int32_t>(plain->text().size()) : length;
    bool matched = node->kind == kActionRegex ? node->compiled.matches(t, n, offsets)
                                               : node->plain.matches(host, t, n, offsets);
    if (matched) found = node;
    // Written only on a match, so the caller's value stays as it was when nothing is found.
    if (matched && matched_plain) *matched_plain = use_plain;
    return matched;
  };
  // A literal split by an escape sequence is found in the plain text only.
  if (plain != nullptr)
    list_.for_each_candidate(text, length, try_node, plain->text().data(),
                             static_cast<std::int32_t>(plain->text().size()));
  else
    list_.for_each_candidate(text, length, try_node);
  return found;
}

// The counter only rises, so a removed label is not handed out again. With the counter at 2 and
// label 3 taken, the result is 4. Only the actions list is checked, not prompts or GMCP triggers.
std::string Actions::next_anonymous_label() {
  std::string label;
  do {
    ++anonymous_counter_;
    label = std::to_string(anonymous_counter_);
  } while (*actions_.by_label(label));
  return label;
}

}  // namespace zelbar
