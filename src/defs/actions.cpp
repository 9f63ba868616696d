#include "defs/actions.h"

#include "engine/engine.h"

namespace zelbar {

namespace {
// Below this many definitions, trying each pattern costs less than
// building the filter of the line first.
constexpr int kFilterFrom = 16;
}  // namespace

void ActionNode::set_pattern(std::string text, std::int32_t new_kind, RegexPattern regex) {
  pattern = std::move(text);
  kind = new_kind;
  compiled = std::move(regex);
  if (kind == kActionPlain)
    plain.set(pattern);
  else
    plain.set(std::string());
}

ActionList::Position ActionList::by_label(std::string_view label) {
  return list_.find([&](const ActionNode& n) { return n.label == label; });
}

ActionList::Position ActionList::by_pattern(std::string_view pattern) {
  return list_.find([&](const ActionNode& n) { return n.pattern == pattern; });
}

ActionNode* ActionList::insert(std::unique_ptr<ActionNode> node, int nice) {
  return list_.nice_insert(std::move(node), nice);
}

ActionNode* ActionList::first_match(Engine& engine, const char* text, std::int32_t length, MatchOffsets& offsets) {
  bool filtered = false;
  int seen = 0;
  for (ActionNode* node = list_.first(); node; node = node->next.get()) {
    if (!node->active) continue;
    if (node->kind == kActionRegex) {
      if (node->compiled.matches(text, length, offsets)) return node;
      continue;
    }
    if (!filtered && ++seen == kFilterFrom) {
      filter_.build(text, length);
      filtered = true;
    }
    if (filtered && !node->plain.admits(filter_)) continue;
    if (node->plain.matches(engine, text, length, offsets)) return node;
  }
  return nullptr;
}

std::string Actions::next_anonymous_label() {
  std::string label;
  do {
    ++anonymous_counter_;
    label = std::to_string(anonymous_counter_);
  } while (*actions_.by_label(label));
  return label;
}

}  // namespace zelbar
