/*
 * Finds how many cells a code point takes from two sorted range tables. At compile time both
 * tables are spread into a packed array for code points below 0x10000, so these cost one array
 * read. Higher ones are searched for in the tables on each call.
 */
#include "terminal/code_width.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace zelbar {

namespace {

// Both ends belong to the range; a single code point has first equal to last.
struct CodeRange {
  char32_t first, last;
};

// Sorted, not overlapping: looked up by binary search.
constexpr CodeRange kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0711, 0x0711},
    {0x0730, 0x074A}, {0x0900, 0x0902}, {0x093C, 0x093C}, {0x0941, 0x0948}, {0x094D, 0x094D},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF},
};

// Needs the same order as kZeroWidth, since in_table searches both. Ranges may touch, as 0x33FF
// and 0x3400 do.
constexpr CodeRange kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD},
    {0x30000, 0x3FFFD},
};

template <std::size_t N>
constexpr bool in_table(const CodeRange (&table)[N], char32_t code) {
  // Finds the first range that starts after code, so only the range before it can hold code. For
  // 0x05C0 that is 0x05BF to 0x05BF, which ends too early, so the answer is no.
  const auto* found = std::upper_bound(std::begin(table), std::end(table), code,
                                       [](char32_t c, const CodeRange& r) { return c < r.first; });
  // A code below the first range has no predecessor, so this test must come before std::prev.
  return found != std::begin(table) && code <= std::prev(found)->last;
}

// Called for code points from 0x10000 up: 0x1F600 lies in 0x1F300 to 0x1F64F and gives 2.
constexpr int searched_width(char32_t code) {
  if (in_table(kZeroWidth, code)) return 0;
  return in_table(kWide, code) ? 2 : 1;
}

// The widths of the basic multilingual plane, two bits a code point, so
// the characters of most text are found without a search.
constexpr char32_t kPlaneEnd = 0x10000;
using PlaneWidths = std::array<std::uint8_t, kPlaneEnd / 4>;

template <std::size_t N>
constexpr void set_widths(PlaneWidths& widths, const CodeRange (&table)[N], int width) {
  for (const CodeRange& range : table) {
    // The kPlaneEnd test keeps ranges such as 0x1F300 from writing past the array.
    for (char32_t code = range.first; code <= range.last && code < kPlaneEnd; ++code) {
      const int shift = 2 * static_cast<int>(code % 4);
      // The old two bits are cleared first; otherwise a 2 over the filled 1 would read back as 3.
      widths[code / 4] = static_cast<std::uint8_t>((widths[code / 4] & ~(3 << shift)) | (width << shift));
    }
  }
}

constexpr PlaneWidths plane_widths() {
  PlaneWidths widths{};
  widths.fill(0x55);  // every code point one cell wide
  // The later table would win here, while searched_width tries zero width first. The two agree
  // because the tables share no code point; keep it so when adding ranges.
  set_widths(widths, kZeroWidth, 0);
  set_widths(widths, kWide, 2);
  return widths;
}

// Takes 16384 bytes, four code points to each.
constexpr PlaneWidths kPlaneWidths = plane_widths();

}  // namespace

int code_width_beyond_latin(char32_t code) {
  // For 0x4E01 this reads byte 0x1380, shifts it right by 2 and keeps two bits, giving 2.
  if (code < kPlaneEnd) return (kPlaneWidths[code / 4] >> (2 * (code % 4))) & 3;
  return searched_width(code);
}

}  // namespace zelbar
