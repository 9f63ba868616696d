// Which groups of sequences the terminal honours. The parser reads the bits
// that change the syntax (escapes, 8-bit controls, VT100 and console
// sequences); the state layer reads the rest.
#pragma once

namespace zelbar {

using ConformanceMask = unsigned;
inline constexpr ConformanceMask FEAT_ESCAPES = 0x0001;
inline constexpr ConformanceMask FEAT_VT100 = 0x0002;
inline constexpr ConformanceMask FEAT_RENDITION = 0x0004;
inline constexpr ConformanceMask FEAT_EDITING = 0x0008;
inline constexpr ConformanceMask FEAT_8BIT = 0x0010;
inline constexpr ConformanceMask FEAT_SCREEN_LINES = 0x0040;
inline constexpr ConformanceMask FEAT_PAGE_SIZE = 0x0100;
inline constexpr ConformanceMask FEAT_CURSOR_EXTRA = 0x2000;
inline constexpr ConformanceMask FEAT_CONSOLE = 0x4000;
inline constexpr ConformanceMask FEAT_ALL = 0xFFFF;

// The features a DECSCL level selects from those in force; a level it does
// not name keeps them.
constexpr ConformanceMask conformance_for_level(ConformanceMask current, unsigned level) {
  switch (level) {
    case 0:
    case 41: return FEAT_ALL;
    case 40: return current & 0x01FF;
    case 42: return 0x1001;
    case 61: return (current & ~0x01F0u) | 0x000F;
    case 62: return (current & ~0x01E0u) | 0x001F;
    case 63:
    case 64:
    case 65:
    case 66:
    case 67:
    case 68:
    case 69: return current | 0x01FF;
    default: return current;
  }
}

}  // namespace zelbar
