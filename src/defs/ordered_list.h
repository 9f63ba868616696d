// Singly linked lists of definitions (actions, prompts, markers, key
// bindings, delayed labels). A position is the owning link that refers to a
// node (or the empty link at the end), so removal at a position needs no
// second search.
#pragma once

#include <memory>

namespace zelbar {

// Node must have a member `std::unique_ptr<Node> next`.
template <typename Node>
class OrderedList {
 public:
  using Link = std::unique_ptr<Node>;
  using Position = Link*;

  OrderedList() = default;
  OrderedList(const OrderedList&) = delete;
  OrderedList& operator=(const OrderedList&) = delete;
  ~OrderedList() { clear(); }

  Node* first() const { return head_.get(); }
  bool empty() const { return !head_; }
  Position head() { return &head_; }

  // The first position whose node satisfies the predicate, or the end link.
  template <typename Predicate>
  Position find(Predicate matches) {
    Position p = &head_;
    while (*p && !matches(**p)) p = &(*p)->next;
    return p;
  }

  // Links the node in front of the node at the position.
  static Node* insert_at(Position position, Link node) {
    node->next = std::move(*position);
    *position = std::move(node);
    return position->get();
  }

  // Walks from the head while `goes_after(new, current)` and links the node in
  // front of the first node it does not pass.
  template <typename Ordering>
  Node* insert_ordered(Link node, Ordering goes_after) {
    Position p = &head_;
    while (*p && goes_after(*node, **p)) p = &(*p)->next;
    return insert_at(p, std::move(node));
  }

  // The "#nice" rule: 0 appends, p >= 1 makes the node the p-th element, or
  // the last when the list is shorter.
  Node* nice_insert(Link node, int nice) {
    Position p = &head_;
    if (nice <= 0) {
      while (*p) p = &(*p)->next;
    } else {
      for (int i = 1; i < nice && *p; ++i) p = &(*p)->next;
    }
    return insert_at(p, std::move(node));
  }

  static Link remove_at(Position position) {
    Link node = std::move(*position);
    if (node) *position = std::move(node->next);
    return node;
  }

  void clear() {
    // Iteratively, so that a long list does not recurse in the destructors.
    while (head_) head_ = std::move(head_->next);
  }

  template <typename Visit>
  void for_each(Visit visit) const {
    for (Node* n = head_.get(); n; n = n->next.get()) visit(*n);
  }

  int size() const {
    int count = 0;
    for (Node* n = head_.get(); n; n = n->next.get()) ++count;
    return count;
  }

 private:
  Link head_;
};

}  // namespace zelbar
