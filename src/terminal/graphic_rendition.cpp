// SGR: renditions and colours. The 16 basic colours keep their 4-bit
// fields (so the bold-as-colour rule and the configured colours hold);
// 256-colour indices and true colour go into the cell's extras.
#include "terminal/terminal.h"

namespace zelbar {

namespace {

struct ExtendedColour {
  std::uint32_t value = 0;  // 0: not a colour the sequence can name
  int used = 1;             // parameters consumed, the 38 or 48 included
};

bool is_sub_param(const CsiSequence& s, int i) { return i < kMaxParams && ((s.sub_params >> i) & 1) != 0; }

// 38;5;n 38;2;r;g;b and their ':' forms (38:5:n, 38:2:r:g:b, 38:2:id:r:g:b).
ExtendedColour extended_colour(const CsiSequence& s, int i) {
  ExtendedColour colour;
  const int count = s.stored_params();
  int subs = 0;
  while (is_sub_param(s, i + 1 + subs) && i + 1 + subs < count) ++subs;
  const bool colon = subs > 0;
  const unsigned kind = s.param(i + 1);
  int first = i + 2;  // the index, or red
  if (kind == 5) {
    colour.used = colon ? 1 + subs : 3;
    if (first < count && s.param(first) <= 255) colour.value = COLOUR_INDEXED | s.param(first);
  } else if (kind == 2) {
    if (colon && subs >= 5) first = i + 3;  // a colour space id comes first
    colour.used = colon ? 1 + subs : 5;
    const unsigned r = s.param(first), g = s.param(first + 1), b = s.param(first + 2);
    if (first + 2 < count && r <= 255 && g <= 255 && b <= 255) colour.value = COLOUR_RGB | (r << 16) | (g << 8) | b;
  } else {
    colour.used = colon ? 1 + subs : 2;
  }
  return colour;
}

// A colour: the basic field in the cell, the extended one (0 for none) in
// its extras.
struct Colours {
  Cell attr;
  CellExtra extra;

  void set_foreground(int basic, std::uint32_t extended) {
    attr = (attr & ~ATTR_FG_MASK) | (static_cast<Cell>(basic) << ATTR_FG_SHIFT);
    extra.foreground = extended;
  }
  void set_background(int basic, std::uint32_t extended) {
    attr = (attr & ~ATTR_BG_MASK) | (static_cast<Cell>(basic) << ATTR_BG_SHIFT);
    extra.background = extended;
  }
  // Indices 0-15 are the basic colours: 8-15 their bright forms, kept as an
  // index so the painter shows the configured bright colour.
  void set_indexed(std::uint32_t value, bool foreground) {
    const unsigned n = value & COLOUR_VALUE;
    const bool basic = (value & COLOUR_KIND) == COLOUR_INDEXED && n < 16;
    const int basic_colour = basic ? static_cast<int>(n & 7) : (foreground ? DEFAULT_FG : DEFAULT_BG);
    const std::uint32_t extended = basic && n < 8 ? 0 : value;
    if (foreground) set_foreground(basic_colour, extended);
    else set_background(basic_colour, extended);
  }
};

}  // namespace

// The commonest sequences by far set one basic colour or reset; without
// extended colours in use they change just the cell's 4-bit fields.
bool Terminal::set_basic_colour(const CsiSequence& s) {
  if (s.stored_params() != 1 || (current_attr_ & CELL_EXTRAS) != 0) return false;
  const unsigned p = s.params[0];
  if (p - 30 < 8) {
    current_attr_ = (current_attr_ & ~ATTR_FG_MASK) | (static_cast<Cell>(p - 30) << ATTR_FG_SHIFT);
  } else if (p - 40 < 8) {
    current_attr_ = (current_attr_ & ~ATTR_BG_MASK) | (static_cast<Cell>(p - 40) << ATTR_BG_SHIFT);
  } else if (p == 0) {
    current_attr_ = ATTR_DEFAULT;
  } else {
    return false;
  }
  return true;
}

void Terminal::select_graphic_rendition(const CsiSequence& s) {
  if (set_basic_colour(s)) {
    if (erase_with_background_) blank_cell_ = (current_attr_ & (ATTR_COLOURS | ATTR_BLINK)) | 0x20;
    return;
  }
  const bool rendition = feature(FEAT_RENDITION);
  const bool console_or_8 = console_or_8bit();
  const CellExtra& start_extra = extras_.of(current_attr_);
  Colours colours{current_attr_, start_extra};
  Cell& attr = colours.attr;
  auto set = [&](Cell bits, bool allowed) {
    if (allowed) attr |= bits;
  };
  auto clear = [&](Cell bits) {
    if (console_or_8) attr &= ~bits;
  };
  for (int i = 0; i < s.stored_params(); ++i) {
    const unsigned p = s.params[i];
    switch (p) {
      case 0: colours = {ATTR_DEFAULT, CellExtra{}}; break;
      case 1: set(ATTR_BOLD, rendition); break;
      case 2: set(ATTR_FAINT, rendition); break;
      case 3: set(ATTR_ITALIC, rendition); break;
      case 4: set(ATTR_UNDERLINE, rendition); break;
      case 5: set(ATTR_BLINK, rendition); break;
      case 7: attr |= ATTR_REVERSE; break;
      case 9: set(ATTR_STRIKE, rendition); break;
      case 21: set(ATTR_UNDERLINE, rendition && feature(FEAT_CONSOLE)); break;
      case 22: clear(ATTR_BOLD | ATTR_FAINT); break;
      case 23: clear(ATTR_ITALIC); break;
      case 24: clear(ATTR_UNDERLINE); break;
      case 25: clear(ATTR_BLINK); break;
      case 27: clear(ATTR_REVERSE); break;
      case 29: clear(ATTR_STRIKE); break;
      case 30: case 31: case 32: case 33: case 34: case 35: case 36: case 37:
        colours.set_foreground(static_cast<int>(p - 30), 0);
        break;
      case 39: colours.set_foreground(DEFAULT_FG, 0); break;
      case 40: case 41: case 42: case 43: case 44: case 45: case 46: case 47:
        colours.set_background(static_cast<int>(p - 40), 0);
        break;
      case 49: colours.set_background(DEFAULT_BG, 0); break;
      case 38:
      case 48: {
        const ExtendedColour colour = extended_colour(s, i);
        if (colour.value != 0) colours.set_indexed(colour.value, p == 38);
        i += colour.used - 1;
        break;
      }
      case 53: set(ATTR_OVERLINE, rendition); break;
      case 55: clear(ATTR_OVERLINE); break;
      case 90: case 91: case 92: case 93: case 94: case 95: case 96: case 97:
        colours.set_indexed(COLOUR_INDEXED | (p - 90 + 8), true);
        break;
      case 100: case 101: case 102: case 103: case 104: case 105: case 106: case 107:
        colours.set_indexed(COLOUR_INDEXED | (p - 100 + 8), false);
        break;
      default: break;
    }
  }
  // Most sequences leave the extended colours as they were.
  if ((attr & CELL_EXTRAS) != (current_attr_ & CELL_EXTRAS) || colours.extra != start_extra) set_extra(attr, colours.extra);
  current_attr_ = attr;
  // The erase colour keeps the blink bit too.
  if (erase_with_background_) blank_cell_ = (current_attr_ & (ATTR_COLOURS | ATTR_BLINK)) | 0x20;
}

}  // namespace zelbar
