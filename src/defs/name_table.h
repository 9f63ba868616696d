// NameTable: 128 hash chains for lookup by name plus one chain sorted by
// name (descending, unsigned bytes) for listing and saving. Aliases and
// variables live in such tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelbar {

constexpr int kNameTableChains = 128;

// The chain of a name; length < 0 means the text's own length.
int name_hash(const char* name, int length);
inline int name_hash(std::string_view name) {
  return name_hash(name.data(), static_cast<int>(name.size()));
}

// Names compared byte by byte as unsigned values; a prefix sorts below.
int compare_names(std::string_view a, std::string_view b);

template <typename Payload>
class NameTable {
 public:
  struct Node {
    Node* chain = nullptr;  // next node in the same hash chain
    std::string name;
    Node* sorted = nullptr;  // next node in the sorted chain
    Payload payload;
  };
  // The link that refers to a node of a hash chain (or the chain's end).
  using Position = Node**;

  NameTable() = default;
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;
  ~NameTable() { clear(); }

  Position lookup(std::string_view name) {
    Position p = &chains_[name_hash(name)];
    while (*p && (*p)->name != name) p = &(*p)->chain;
    return p;
  }
  Node* find(std::string_view name) { return *lookup(name); }

  Node* insert(std::string name, Payload payload) {
    Node* node = new Node{nullptr, std::move(name), nullptr, std::move(payload)};
    Node** chain = &chains_[name_hash(node->name)];
    node->chain = *chain;
    *chain = node;
    Node** s = &sorted_;
    while (*s && compare_names((*s)->name, node->name) > 0) s = &(*s)->sorted;
    node->sorted = *s;
    *s = node;
    ++count_;
    return node;
  }

  // Unlinks and frees the node at the position. False (and nothing freed)
  // when the node is missing from the sorted chain, which is an internal error.
  bool remove(Position position) {
    Node* node = *position;
    if (!node) return true;
    *position = node->chain;
    Node** s = self_lookup(node);
    if (!*s) return false;
    *s = node->sorted;
    delete node;
    --count_;
    return true;
  }

  // Visits every node in ascending name order.
  template <typename Visit>
  void for_each_ascending(Visit visit) {
    sorted_reverse();
    for (Node* n = sorted_; n; n = n->sorted) visit(*n);
    sorted_reverse();
  }
  template <typename Visit>
  void for_each_descending(Visit visit) const {
    for (Node* n = sorted_; n; n = n->sorted) visit(*n);
  }

  void clear() {
    while (sorted_) {
      Node* next = sorted_->sorted;
      delete sorted_;
      sorted_ = next;
    }
    for (Node*& chain : chains_) chain = nullptr;
    count_ = 0;
  }

  int size() const { return count_; }
  bool empty() const { return count_ == 0; }

 private:
  Node** self_lookup(Node* node) {
    Node** s = &sorted_;
    while (*s && *s != node) s = &(*s)->sorted;
    return s;
  }
  void sorted_reverse() {
    Node* reversed = nullptr;
    while (sorted_) {
      Node* next = sorted_->sorted;
      sorted_->sorted = reversed;
      reversed = sorted_;
      sorted_ = next;
    }
    sorted_ = reversed;
  }

  Node* chains_[kNameTableChains] = {};
  Node* sorted_ = nullptr;
  int count_ = 0;
};

}  // namespace zelbar
