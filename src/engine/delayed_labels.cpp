/*
 * Keeps named commands in two owning linked lists, lists them on screen and runs the ones whose
 * time has come. A node moves between the lists by its unique_ptr, so it has one owner at a time.
 * Firing and stopping both move nodes from the active list to the disabled one. Due times are
 * compared with the engine's cached clock, which must be refreshed first.
 */
#include "engine/delayed_labels.h"

#include <cinttypes>

#include "defs/engine_error.h"
#include "engine/engine.h"
#include "engine/local_time.h"
#include "engine/parser.h"

namespace zelbar {

// --- The two lists ---------------------------------------------------------------------

DelayNode* DelayedLabels::find(std::string_view name) {
  for (List* list : {&active_, &disabled_}) {
    List::Position p = list->find([&](const DelayNode& n) { return n.name == name; });
    if (*p) return p->get();
  }
  return nullptr;
}

std::unique_ptr<DelayNode> DelayedLabels::unlink(DelayNode* node) {
  for (List* list : {&active_, &disabled_}) {
    // Matched by address, not name, so a label with the same name is never taken instead. The
    // position is the owning link itself, which lets the node be removed without tracking its
    // predecessor.
    List::Position p = list->find([&](const DelayNode& n) { return &n == node; });
    if (*p) return List::remove_at(p);
  }
  return nullptr;
}

DelayNode* DelayedLabels::insert_active(std::unique_ptr<DelayNode> node) {
  // The strict comparison stops at the first node that is not earlier, so a new 20 among 10, 20,
  // 30 lands before the old 20.
  return active_.insert_ordered(std::move(node),
                                [](const DelayNode& added, const DelayNode& q) { return added.due > q.due; });
}

DelayNode* DelayedLabels::insert_disabled(std::unique_ptr<DelayNode> node) {
  return disabled_.insert_ordered(std::move(node),
                                  [](const DelayNode& added, const DelayNode& q) { return q.due > added.due; });
}

void DelayedLabels::stop_all(std::int32_t now) {
  while (!active_.empty()) {
    std::unique_ptr<DelayNode> node = List::remove_at(active_.head());
    node->due = now;
    // Taking heads and pushing them to the front reverses the order: active A, B becomes B, A.
    List::insert_at(disabled_.head(), std::move(node));
  }
}

// --- Listing ------------------------------------------------------------------------------

std::string label_listing_line(Engine& engine, const DelayNode& node) {
  engine.refresh_engine_now();
  std::string at = format_local_time(node.due, "%H:%M:%S");
  // Widened to 64 bits so the subtraction cannot overflow; a label due at 100 shows -12 when the
  // clock reads 112.
  long remaining = static_cast<long>(static_cast<std::int64_t>(node.due) - engine.engine_now());
  std::string line = "#at (" + at + ") #in (" + std::to_string(remaining) + ") `" + node.name + "' ";
  line += node.command;
  line += "\r\n";
  return line;
}

namespace {
// Each list counts up to two: that is all the header needs to know.
int count_up_to_two(const DelayedLabels::List& list) {
  int n = 0;
  for (const DelayNode* p = list.first(); p && n < 2; p = p->next.get()) ++n;
  return n;
}
}  // namespace

void print_label_listing(Engine& engine) {
  DelayedLabels& labels = engine.delayed_labels();
  int n = count_up_to_two(labels.active()) + count_up_to_two(labels.disabled());
  if (n == 0)
    engine.screen_print("#no delay labels are defined.\r\n");
  else
    engine.print_message("#the following delay label%s defined:\r\n", n == 1 ? " is" : "s are");
  for (const DelayedLabels::List* list : {&labels.active(), &labels.disabled()})
    list->for_each([&](const DelayNode& node) { engine.screen_write(label_listing_line(engine, node)); });
}

// --- Firing ---------------------------------------------------------------------------------

namespace {

// The copy obeys the mem limit like every engine string; the label's own
// text stays untouched, since the command may re-arm or delete its label.
void run_label_command(Engine& engine, DynString& work, const std::string& command) {
  // An error left by an earlier command must not carry over into this one.
  engine.set_error(kErrorNone);
  if (!work.assign(command) || work.is_null()) {
    engine.screen_print("malloc (#in/#at)");
    return;
  }
  run_instruction(engine, work.data(), false, false, true);
  engine.set_history_depth(0);
}

}  // namespace

void fire_due_labels(Engine& engine) {
  DelayedLabels& labels = engine.delayed_labels();
  if (labels.active().empty()) return;
  engine.refresh_engine_now();
  if (labels.active().first()->due > engine.engine_now()) return;
  DynString work(engine.strings());
  // The head is read afresh each pass because a command may change the lists or refresh the clock.
  // With the clock at 100, labels due at 98 and 100 fire and one due at 103 waits.
  while (!labels.active().empty() && labels.active().first()->due <= engine.engine_now()) {
    // Moved before its command runs, so the command finds its own label already disabled. The
    // command may delete the node, so it is not touched afterwards.
    DelayNode* node = labels.insert_disabled(DelayedLabels::List::remove_at(labels.active().head()));
    if (engine.option(kOptionInfo)) engine.print_message("#now [%s]\n", node->command.c_str());
    if (!node->command.empty()) run_label_command(engine, work, node->command);
  }
}

}  // namespace zelbar
