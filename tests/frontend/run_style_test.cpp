// How a run's glyphs are placed in their cells.
#include <gtest/gtest.h>

#include "frontend/run_style.h"

namespace zelbar {
namespace {

TEST(WideGlyphPlace, CentredInTwoCellsOrSqueezedIntoThem) {
  struct Case {
    double advance;
    int cell_width;
    WideGlyphPlace expected;
  };
  const Case cases[] = {
      {13, 8, {1, 1}},      // a CJK face at 10 points beside an 8-pixel cell
      {16, 8, {0, 1}},      // exactly two cells
      {11, 6, {0, 1}},      // half a pixel to spare stays at the left
      {20, 8, {0, 0.8}},    // a wider fallback glyph is squeezed, not cut off
      {0, 8, {0, 1}},       // nothing to place
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wide_glyph_place(c.advance, c.cell_width), c.expected) << c.advance << " in " << c.cell_width;
  }
}

}  // namespace
}  // namespace zelbar
