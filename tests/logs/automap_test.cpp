// The automap ring and the reverse of each direction.
#include "logs/automap.h"

#include <gtest/gtest.h>

#include <string>

namespace zelbar {
namespace {

TEST(ReverseDirection, PairsTheSixLetters) {
  const std::string from = "nsewud", to = "snwedu";
  for (std::size_t i = 0; i < from.size(); ++i) EXPECT_EQ(reverse_direction(from[i]), to[i]) << from[i];
  for (char other : {'x', 'N', '0', '\0', ' '}) EXPECT_EQ(reverse_direction(other), 0) << other;
}

TEST(Automap, TheThousandthStepDropsTheFirst) {
  Automap map;
  map.add_step('n');
  // 1 + 998 makes 999 steps, the most the map keeps, so the next step pushes out the leading n.
  map.add_steps('e', 998);
  EXPECT_EQ(map.step_count(), 999);
  EXPECT_EQ(map.map_text(), "n" + std::string(998, 'e'));
  map.add_step('s');
  EXPECT_EQ(map.step_count(), 999);
  EXPECT_EQ(map.map_text(), std::string(998, 'e') + "s");
}

TEST(Automap, KeepsItsOrderAcrossTheEndOfTheRing) {
  Automap map;
  std::string all;
  for (int i = 0; i < 2500; ++i) {
    // The letters run n, s, e, u, d, n, e, w, u and then repeat. No two neighbours are equal, so a
    // text shifted by one step would not match.
    char letter = "nsewud"[(i * 7 + i / 3) % 6];
    map.add_step(letter);
    all += letter;
  }
  EXPECT_EQ(map.map_text(), all.substr(all.size() - 999));
  // Steps come off newest first, and the oldest kept step stays where it was: 999 - 10 leaves 989
  // from the same start.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(map.remove_newest(), all[all.size() - 1 - static_cast<std::size_t>(i)]);
  EXPECT_EQ(map.map_text(), all.substr(all.size() - 999, 989));
  map.clear();
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.map_text(), "");
}

TEST(Automap, RunsOfEqualSteps) {
  // A single step gets no count, and a count can have more than one digit.
  struct Case {
    const char* steps;
    const char* runs;
  } cases[] = {
      {"", ""}, {"n", "n"}, {"nnnes", "3nes"}, {"nnes", "2nes"}, {"neen", "n2en"}, {"uuuuuuuuuuuud", "12ud"},
  };
  for (const Case& c : cases) {
    Automap map;
    for (const char* p = c.steps; *p; ++p) map.add_step(*p);
    EXPECT_EQ(map.runs(), c.runs) << c.steps;
  }
}

}  // namespace
}  // namespace zelbar
