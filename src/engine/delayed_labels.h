// Delayed labels: named commands that run once, after a delay ("#in") or at
// a time of day ("#at"). Armed labels wait in the active list, earliest
// first; labels that fired or were stopped rest in the disabled list, latest
// first, until they are armed again, deleted or reset.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "defs/ordered_list.h"

namespace zelbar {

class Engine;

struct DelayNode {
  std::unique_ptr<DelayNode> next;
  std::string name;
  std::string command;
  std::int32_t due = 0;  // seconds since the epoch
};

class DelayedLabels {
 public:
  using List = OrderedList<DelayNode>;

  List& active() { return active_; }
  List& disabled() { return disabled_; }
  const List& active() const { return active_; }
  const List& disabled() const { return disabled_; }

  // The node with exactly this name, active ones first; nullptr when none.
  DelayNode* find(std::string_view name);
  // Takes the node out of whichever list holds it.
  std::unique_ptr<DelayNode> unlink(DelayNode* node);
  // A node of equal due time goes in front of the existing ones.
  DelayNode* insert_active(std::unique_ptr<DelayNode> node);
  DelayNode* insert_disabled(std::unique_ptr<DelayNode> node);
  // A negative delay puts the node among the disabled labels.
  DelayNode* insert_for_delay(std::unique_ptr<DelayNode> node, std::int64_t delay) {
    return delay < 0 ? insert_disabled(std::move(node)) : insert_active(std::move(node));
  }
  // Moves every active label to the front of the disabled list, due now.
  void stop_all(std::int32_t now);
  void clear() {
    active_.clear();
    disabled_.clear();
  }

 private:
  List active_;
  List disabled_;
};

// "#at (14:30:00) #in (12) `name' command" and its line end.
std::string label_listing_line(Engine& engine, const DelayNode& node);
// The header and the line of every label, active ones first.
void print_label_listing(Engine& engine);

// The timer tick: runs every label whose time has come, earliest first.
void fire_due_labels(Engine& engine);

}  // namespace zelbar
