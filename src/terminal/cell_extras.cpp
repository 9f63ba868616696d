/*
 * Gives each distinct extra one table entry, found by hashing its packed key, and writes the
 * entry's index into the cell. The arrays stay empty until try_set meets the first non-empty
 * extra. Entries are freed by begin_collection, keep for every live cell, then end_collection, in
 * that order; a live cell left out may later show another extra's colours.
 */
#include "terminal/cell_extras.h"

namespace zelbar {

CellExtras::CellExtras() { clear(); }

void CellExtras::clear() {
  // Swapped with empty vectors so the memory goes too.
  std::vector<CellExtra>().swap(entries_);
  std::vector<std::uint64_t>().swap(keys_);
  std::vector<std::uint16_t>().swap(slots_);
  std::vector<std::uint16_t>().swap(free_);
  std::vector<unsigned char>().swap(kept_);
  last_key_ = last_index_ = 0;
  ++generation_;
}

void CellExtras::allocate() {
  entries_.assign(kEntries, CellExtra{});
  keys_.assign(kEntries, 0);
  slots_.assign(kSlots, 0);
  free_.clear();
  // Handed out from the low end first.
  for (std::size_t i = kEntries - 1; i > 0; --i) free_.push_back(static_cast<std::uint16_t>(i));
}

std::size_t CellExtras::memory() const {
  return entries_.capacity() * sizeof(CellExtra) + keys_.capacity() * sizeof(std::uint64_t) +
         (slots_.capacity() + free_.capacity()) * sizeof(std::uint16_t) + kept_.capacity();
}

// The colours' 26 bits each (kind and value) and the mark's offset.
std::uint64_t CellExtras::key_of(const CellExtra& extra) {
  // Offsets run from 1 for U+0300 to 112 for U+036F, so 0 stays free for no mark and key 0 means
  // the empty extra.
  const std::uint64_t mark = extra.mark == 0 ? 0 : extra.mark - (kFirstKeptMark - 1);
  return std::uint64_t{extra.foreground & 0x03FFFFFF} | (std::uint64_t{extra.background & 0x03FFFFFF} << 26) |
         (mark << 52);
}

// The slot that holds the key's entry, or the empty slot where it would go.
std::size_t CellExtras::find_slot(std::uint64_t key) const {
  // Probing ends because at most 16383 of the 32768 slots are ever filled.
  std::size_t slot = first_slot(key);
  while (slots_[slot] != 0 && keys_[slots_[slot]] != key) slot = (slot + 1) & (kSlots - 1);
  return slot;
}

void CellExtras::index_entry(std::uint16_t index) { slots_[find_slot(keys_[index])] = index; }

bool CellExtras::try_set(Cell& cell, const CellExtra& extra) {
  const std::uint64_t key = key_of(extra);
  if (key != 0 && entries_.empty()) allocate();
  std::uint16_t index = 0;
  if (key == 0) {
    index = 0;
  } else if (key == last_key_) {
    index = last_index_;
  } else if (const std::size_t slot = find_slot(key); slots_[slot] != 0) {
    index = slots_[slot];
  } else {
    if (free_.empty()) return false;
    index = free_.back();
    free_.pop_back();
    entries_[index] = extra;
    keys_[index] = key;
    slots_[slot] = index;
  }
  if (key != 0) last_key_ = key, last_index_ = index;
  cell = (cell & ~CELL_EXTRAS) | (Cell{index} << CELL_EXTRAS_SHIFT);
  return true;
}

void CellExtras::begin_collection() { kept_.assign(kEntries, 0); }

void CellExtras::end_collection() {
  ++generation_;
  // The remembered index may be freed below, and try_set would go on handing it out.
  last_key_ = last_index_ = 0;
  if (entries_.empty()) return;
  free_.clear();
  // Rebuilt from nothing, since emptying single slots would cut probe chains that pass through
  // them. Survivors keep their index, so no cell needs rewriting.
  slots_.assign(kSlots, 0);
  for (std::size_t i = kEntries - 1; i > 0; --i) {
    if (kept_[i] && keys_[i] != 0) {
      index_entry(static_cast<std::uint16_t>(i));
      continue;
    }
    entries_[i] = CellExtra{};
    keys_[i] = 0;
    free_.push_back(static_cast<std::uint16_t>(i));
  }
}

}  // namespace zelbar
