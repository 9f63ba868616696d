// A lookup by key beside an ordered list: which node of the list holds a
// key, without walking the list. Several nodes may share a key; then only
// the list knows which comes first, and the lookup says to ask it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace zelbar {

template <typename Node>
class KeyedNodes {
 public:
  struct Hit {
    int count = 0;
    Node* node = nullptr;  // the only holder when count is 1, else unknown
  };

  void add(std::string_view key, Node* node) {
    Entry& e = entries_[std::string(key)];
    e.node = e.count++ == 0 ? node : nullptr;
  }
  void remove(std::string_view key, const Node* node) {
    auto it = entries_.find(std::string(key));
    if (it == entries_.end()) return;
    if (--it->second.count == 0)
      entries_.erase(it);
    else if (it->second.node == node)
      it->second.node = nullptr;
  }
  Hit find(std::string_view key) const {
    auto it = entries_.find(std::string(key));
    return it == entries_.end() ? Hit{} : Hit{it->second.count, it->second.node};
  }
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    int count = 0;
    Node* node = nullptr;
  };
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace zelbar
