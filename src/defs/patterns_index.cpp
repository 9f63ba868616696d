/*
 * Files each entry under one byte, pair or triple of its literal, then walks a text once to
 * collect the entries whose slot turns up. Adding and clearing only mark the buckets stale, and
 * candidates rebuilds them when the next text arrives. The same walk counts the triples it meets,
 * and retune uses these counts to refile entries under rarer ones. Slots are hashes, so different
 * literals may share one: a set bit means "try it", not "it matches".
 */
#include "defs/patterns_index.h"

#include <algorithm>

namespace zelbar {

namespace {
// Texts between two choices of each entry's rarest triple.
constexpr std::uint32_t kTextsPerTuning = 4096;
}  // namespace

void LiteralIndex::clear() {
  entries_.clear();
  stale_ = true;
}

void LiteralIndex::add(const LiteralKey& key) {
  entries_.push_back({key, 0});
  stale_ = true;
}

// A counting sort. Counts go in one place up, so the running sum leaves in start[s] the number of
// entries in lower slots. Entries 0, 1, 2 with slots 2, 0, 2 give start = 0, 1, 1, 3 and items =
// 1, 0, 2.
void LiteralIndex::Buckets::build(std::uint32_t slots,
                                  const std::vector<std::pair<std::uint32_t, std::uint32_t>>& slot_entry) {
  start.assign(slots + 1, 0);
  nonempty.assign((slots + 63) / 64, 0);
  for (const auto& [slot, entry] : slot_entry) ++start[slot + 1];
  for (std::uint32_t s = 0; s < slots; ++s) start[s + 1] += start[s];
  items.assign(slot_entry.size(), 0);
  std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
  // Entries go in ascending order because slot_entry is in entry order.
  for (const auto& [slot, entry] : slot_entry) {
    items[fill[slot]++] = entry;
    nonempty[slot >> 6] |= std::uint64_t{1} << (slot & 63);
  }
}

void LiteralIndex::rebuild() {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> bytes, pairs, triples;
  always_.assign((entries_.size() + 63) / 64, 0);
  for (std::uint32_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    switch (e.key.kind()) {
      case LiteralKey::Kind::None: always_[i >> 6] |= std::uint64_t{1} << (i & 63); break;
      case LiteralKey::Kind::Byte: bytes.push_back({e.key.slot(0), i}); break;
      case LiteralKey::Kind::Pair: pairs.push_back({e.key.slot(0), i}); break;
      case LiteralKey::Kind::Triples: triples.push_back({e.key.slot(e.primary), i}); break;
    }
  }
  bytes_.build(256, bytes);
  pairs_.build(LiteralKey::kPairSlots, pairs);
  triples_.build(LiteralKey::kTripleSlots, triples);
  stale_ = false;
}

void LiteralIndex::retune() {
  for (Entry& e : entries_) {
    if (e.key.kind() != LiteralKey::Kind::Triples) continue;
    int best = 0;
    for (int k = 1; k < e.key.count(); ++k)
      if (seen_[e.key.slot(k)] < seen_[e.key.slot(best)]) best = k;
    e.primary = best;
  }
  // Halving lets old texts fade, so the choice follows recent ones.
  for (std::uint32_t& n : seen_) n /= 2;
  texts_since_tuning_ = 0;
  stale_ = true;
}

void LiteralIndex::mark(const Buckets& buckets, std::uint32_t slot, std::vector<std::uint64_t>& bits) const {
  for (std::uint32_t k = buckets.start[slot]; k < buckets.start[slot + 1]; ++k) {
    std::uint32_t i = buckets.items[k];
    bits[i >> 6] |= std::uint64_t{1} << (i & 63);
  }
}

void LiteralIndex::candidates(const char* text, std::int32_t length, std::vector<std::uint64_t>& bits) {
  // Retuning comes first because it marks the buckets stale; the rebuild then files entries under
  // their new triples.
  if (++texts_since_tuning_ >= kTextsPerTuning) retune();
  if (stale_) rebuild();
  bits.assign(always_.begin(), always_.end());
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  for (std::int32_t i = 0; i < length; ++i) {
    if (bytes_.has(p[i])) mark(bytes_, p[i], bits);
    if (i + 1 >= length) continue;
    std::uint32_t pair = LiteralKey::pair_slot(p + i);
    if (pairs_.has(pair)) mark(pairs_, pair, bits);
    if (i + 2 >= length) continue;
    std::uint32_t triple = LiteralKey::triple_slot(p + i);
    ++seen_[triple];
    if (triples_.has(triple)) mark(triples_, triple, bits);
  }
}

}  // namespace zelbar
