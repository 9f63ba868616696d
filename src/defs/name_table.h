// NameTable: hash chains for lookup by name, growing with the table, plus
// the names in sorted order (unsigned bytes) for listing and saving.
// Aliases and variables live in such tables.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zelbar {

constexpr int kNameTableChains = 128;

// The chain of a name; length < 0 means the text's own length.
int name_hash(const char* name, int length);
inline int name_hash(std::string_view name) {
  return name_hash(name.data(), static_cast<int>(name.size()));
}

// Names compared byte by byte as unsigned values; a prefix sorts below.
int compare_names(std::string_view a, std::string_view b);

// Names compared as compare_names does.
struct NameLess {
  bool operator()(std::string_view a, std::string_view b) const { return compare_names(a, b) < 0; }
};

template <typename Payload>
class NameTable {
 public:
  struct Node {
    Node* chain = nullptr;  // next node in the same hash chain
    std::string name;
    Payload payload;
  };
  // The link that refers to a node of a hash chain (or the chain's end). It
  // stays valid until the next insertion.
  using Position = Node**;

  NameTable() = default;
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;
  ~NameTable() { clear(); }

  Position lookup(std::string_view name) {
    if (chains_.empty()) {
      missing_ = nullptr;
      return &missing_;
    }
    Position p = &chains_[chain_of(name)];
    while (*p && (*p)->name != name) p = &(*p)->chain;
    return p;
  }
  Node* find(std::string_view name) { return *lookup(name); }

  // A new node goes before the nodes of an equal name: lookups find it first.
  Node* insert(std::string name, Payload payload) {
    if (count_ + 1 > chains_.size()) grow();
    Node* node = new Node{nullptr, std::move(name), std::move(payload)};
    Node** chain = &chains_[chain_of(node->name)];
    node->chain = *chain;
    *chain = node;
    order_.emplace(node->name, node);
    ++count_;
    return node;
  }

  // Unlinks and frees the node at the position. False (and nothing freed)
  // when the node is missing from the sorted order, which is an internal error.
  bool remove(Position position) {
    Node* node = *position;
    if (!node) return true;
    auto [first, last] = order_.equal_range(node->name);
    while (first != last && first->second != node) ++first;
    if (first == last) return false;
    order_.erase(first);
    *position = node->chain;
    delete node;
    --count_;
    return true;
  }

  // Visits every node in ascending name order, equal names oldest first.
  template <typename Visit>
  void for_each_ascending(Visit visit) {
    for (auto& [name, node] : order_) visit(*node);
  }
  template <typename Visit>
  void for_each_descending(Visit visit) const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) visit(*it->second);
  }

  void clear() {
    for (auto& [name, node] : order_) delete node;
    order_.clear();
    chains_.clear();
    count_ = 0;
  }

  int size() const { return static_cast<int>(count_); }
  bool empty() const { return count_ == 0; }

 private:
  std::size_t chain_of(std::string_view name) const {
    return std::hash<std::string_view>{}(name) & (chains_.size() - 1);
  }
  // Doubles the chains; each chain keeps its order, so equal names keep
  // the newest first.
  void grow() {
    std::vector<Node*> old = std::move(chains_);
    chains_.assign(std::max<std::size_t>(16, old.size() * 2), nullptr);
    std::vector<Node**> ends(chains_.size());
    for (std::size_t c = 0; c < chains_.size(); ++c) ends[c] = &chains_[c];
    for (Node* n : old) {
      while (n) {
        Node* next = n->chain;
        n->chain = nullptr;
        std::size_t c = chain_of(n->name);
        *ends[c] = n;
        ends[c] = &n->chain;
        n = next;
      }
    }
  }

  std::vector<Node*> chains_;  // a power of two of them, or none
  std::multimap<std::string_view, Node*, NameLess> order_;
  Node* missing_ = nullptr;  // what a lookup in an empty table refers to
  std::size_t count_ = 0;
};

}  // namespace zelbar
