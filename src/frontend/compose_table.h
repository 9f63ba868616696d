// The compose key's table: two printable ASCII characters make one
// Latin-1 character.
#pragma once

#include <array>
#include <optional>

namespace zelbar {

struct ComposePair {
  char first;
  char second;
  unsigned char code;
};

inline constexpr int kComposePairCount = 110;

const std::array<ComposePair, kComposePairCount>& compose_pairs();

// (a, b), then (b, a), then both upper-cased in either order; upper-casing
// touches only the letters a-z.
std::optional<unsigned char> compose_lookup(char a, char b);

}  // namespace zelbar
