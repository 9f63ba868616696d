#include "terminal/cell_extras.h"

namespace zelbar {

CellExtras::CellExtras() { clear(); }

void CellExtras::clear() {
  entries_.assign(kEntries, CellExtra{});
  index_by_key_.clear();
  free_.clear();
  // Handed out from the low end first.
  for (std::size_t i = kEntries - 1; i > 0; --i) free_.push_back(static_cast<std::uint16_t>(i));
  kept_.assign(kEntries, 0);
  last_key_ = last_index_ = 0;
  ++generation_;
}

// The colours' 26 bits each (kind and value) and the mark's offset.
std::uint64_t CellExtras::key_of(const CellExtra& extra) {
  const std::uint64_t mark = extra.mark == 0 ? 0 : extra.mark - (kFirstKeptMark - 1);
  return std::uint64_t{extra.foreground & 0x03FFFFFF} | (std::uint64_t{extra.background & 0x03FFFFFF} << 26) |
         (mark << 52);
}

bool CellExtras::try_set(Cell& cell, const CellExtra& extra) {
  const std::uint64_t key = key_of(extra);
  std::uint16_t index = 0;
  if (key == 0) {
    index = 0;
  } else if (key == last_key_) {
    index = last_index_;
  } else if (auto found = index_by_key_.find(key); found != index_by_key_.end()) {
    index = found->second;
  } else {
    if (free_.empty()) return false;
    index = free_.back();
    free_.pop_back();
    entries_[index] = extra;
    index_by_key_.emplace(key, index);
  }
  if (key != 0) last_key_ = key, last_index_ = index;
  cell = (cell & ~CELL_EXTRAS) | (Cell{index} << CELL_EXTRAS_SHIFT);
  return true;
}

void CellExtras::begin_collection() { kept_.assign(kEntries, 0); }

void CellExtras::end_collection() {
  free_.clear();
  for (std::size_t i = kEntries - 1; i > 0; --i) {
    if (kept_[i]) continue;
    if (entries_[i] != CellExtra{}) index_by_key_.erase(key_of(entries_[i]));
    entries_[i] = CellExtra{};
    free_.push_back(static_cast<std::uint16_t>(i));
  }
  last_key_ = last_index_ = 0;
  ++generation_;
}

}  // namespace zelbar
