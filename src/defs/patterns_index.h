// An index over the literal keys of an ordered list of patterns: for a text,
// the entries whose key occurs in it, in list order, found by walking the
// text once instead of testing every pattern. An entry that is not a
// candidate cannot match the text; a candidate still has to be matched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "defs/ordered_list.h"
#include "defs/patterns.h"

namespace zelbar {

class LiteralIndex {
 public:
  void clear();
  // Entries are numbered in the order they are added.
  void add(const LiteralKey& key);
  int size() const { return static_cast<int>(entries_.size()); }

  // One bit per entry, set for the candidates of the text.
  void candidates(const char* text, std::int32_t length, std::vector<std::uint64_t>& bits);

  // Calls visit(entry) for each set bit in ascending order until it returns true.
  template <typename Visit>
  static bool for_each_candidate(const std::vector<std::uint64_t>& bits, Visit visit) {
    for (std::size_t w = 0; w < bits.size(); ++w) {
      std::uint64_t word = bits[w];
      while (word) {
        int bit = __builtin_ctzll(word);
        word &= word - 1;
        if (visit(static_cast<int>(w * 64 + static_cast<std::size_t>(bit)))) return true;
      }
    }
    return false;
  }

 private:
  // Entries grouped by one slot each, laid out flat: the entries of slot s
  // are items[start[s] .. start[s + 1]).
  struct Buckets {
    std::vector<std::uint32_t> start;
    std::vector<std::uint32_t> items;
    std::vector<std::uint64_t> nonempty;
    void build(std::uint32_t slots, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& slot_entry);
    bool has(std::uint32_t slot) const { return (nonempty[slot >> 6] >> (slot & 63)) & 1; }
  };
  struct Entry {
    LiteralKey key;
    int primary = 0;  // which of its triples files the entry
  };
  void rebuild();
  void retune();
  void mark(const Buckets& buckets, std::uint32_t slot, std::vector<std::uint64_t>& bits) const;

  std::vector<Entry> entries_;
  std::vector<std::uint64_t> always_;
  Buckets bytes_, pairs_, triples_;
  bool stale_ = true;
  // How often each triple slot was seen in texts, to file each entry under
  // its rarest triple.
  std::vector<std::uint32_t> seen_ = std::vector<std::uint32_t>(LiteralKey::kTripleSlots, 0);
  std::uint32_t texts_since_tuning_ = 0;
};

// An ordered list of definitions and the literal index over it, rebuilt
// after any change: what the action, prompt and marker lists share. KeyOf
// gives a node's literal key (an empty key: the node is always a candidate).
// The list knows its end and the link that owns each node, so appending and
// removing a node found by a lookup cost the same however long the list is.
template <typename Node, typename KeyOf>
class IndexedList {
 public:
  using Position = typename OrderedList<Node>::Position;

  // Below `index_from` entries, trying each costs less than looking the
  // text up in the index first.
  explicit IndexedList(int index_from) : index_from_(index_from) {}
  IndexedList(const IndexedList&) = delete;
  IndexedList& operator=(const IndexedList&) = delete;

  template <typename Predicate>
  Position find(Predicate matches) {
    return list_.find(matches);
  }
  // The link that owns a node of this list; the end link for none.
  Position position_of(const Node* node) {
    auto it = owners_.find(node);
    return it == owners_.end() ? end_ : it->second;
  }
  Position end() { return end_; }
  Node* insert(std::unique_ptr<Node> node, int nice) {
    Position at = end_;
    if (nice > 0) {
      at = list_.head();
      for (int i = 1; i < nice && *at; ++i) at = &(*at)->next;
    }
    Node* displaced = at->get();
    Node* added = OrderedList<Node>::insert_at(at, std::move(node));
    owners_[added] = at;
    if (displaced)
      owners_[displaced] = &added->next;
    else
      end_ = &added->next;
    ++size_;
    stale_ = true;
    return added;
  }
  void remove(Position position) {
    Node* node = position->get();
    if (!node) return;
    Node* after = node->next.get();
    owners_.erase(node);
    OrderedList<Node>::remove_at(position);
    if (after)
      owners_[after] = position;
    else
      end_ = position;
    --size_;
    stale_ = true;
  }
  void clear() {
    list_.clear();
    owners_.clear();
    end_ = list_.head();
    size_ = 0;
    stale_ = true;
  }
  // A node's key changed.
  void keys_changed() { stale_ = true; }
  Node* first() const { return list_.first(); }
  int size() const { return size_; }
  bool empty() const { return list_.empty(); }

  // Calls visit(node) for each node that may match the text, in list order,
  // until it returns true; returns whether one did.
  // A second text (the line without its escape sequences) adds the
  // candidates its literals find.
  template <typename Visit>
  bool for_each_candidate(const char* text, std::int32_t length, Visit visit, const char* also = nullptr,
                          std::int32_t also_length = 0) {
    if (stale_) rebuild();
    if (size_ < index_from_) {
      for (Node* node : nodes_)
        if (visit(node)) return true;
      return false;
    }
    literals_.candidates(text, length, bits_);
    if (also != nullptr) {
      literals_.candidates(also, also_length, also_bits_);
      for (std::size_t i = 0; i < bits_.size() && i < also_bits_.size(); ++i) bits_[i] |= also_bits_[i];
    }
    return LiteralIndex::for_each_candidate(bits_, [&](int i) { return visit(nodes_[static_cast<std::size_t>(i)]); });
  }

 private:
  void rebuild() {
    nodes_.clear();
    literals_.clear();
    for (Node* node = list_.first(); node; node = node->next.get()) {
      nodes_.push_back(node);
      literals_.add(KeyOf{}(*node));
    }
    stale_ = false;
  }

  OrderedList<Node> list_;
  Position end_ = list_.head();
  std::unordered_map<const Node*, Position> owners_;
  int size_ = 0;
  int index_from_;
  std::vector<Node*> nodes_;  // the list in order, numbered as the index numbers them
  LiteralIndex literals_;
  bool stale_ = true;
  std::vector<std::uint64_t> bits_, also_bits_;
};

}  // namespace zelbar
