// The cells a code point takes, shared by the terminal and the input line:
// the edges of the ranges, where an off-by-one puts a character a cell out.
#include "charset/code_width.h"

#include <gtest/gtest.h>

namespace zelbar {
namespace {

struct WidthCase {
  char32_t code;
  int width;
};

TEST(CodeWidth, NarrowWideAndZeroWidthAtTheEdgesOfTheirRanges) {
  const WidthCase cases[] = {
      {U'a', 1},      {0x00E9, 1},  {0x02FF, 1},  {0x0300, 0},  {0x036F, 0},  {0x0370, 1},
      {0x043F, 1},    {0x0483, 0},  {0x10FF, 1},  {0x1100, 2},  {0x115F, 2},  {0x1160, 1},
      {0x200B, 0},    {0x2713, 1},  {0x2E7F, 1},  {0x2E80, 2},  {0x3042, 2},  {0x4E00, 2},
      {0x6F22, 2},    {0x9FFF, 2},  {0xAC00, 2},  {0xD7A3, 2},  {0xD7A4, 1},  {0xFE0F, 0},
      {0xFF01, 2},    {0xFF61, 1},  {0xFFFD, 1},  {0x1F600, 2}, {0x20000, 2}, {0x3FFFD, 2},
      {0x3FFFE, 1},
  };
  for (const WidthCase& c : cases) EXPECT_EQ(code_width(c.code), c.width) << std::hex << static_cast<unsigned>(c.code);
}

}  // namespace
}  // namespace zelbar
