/*
 * Turns cells into text: row_text walks a row, writes characters through append_utf8 and inserts
 * an sgr_sequence wherever the drawn attributes change. Each sequence begins with 0, which clears
 * what came before, so it depends on no earlier one. Nothing is kept between calls.
 */
#include "terminal/cell_text.h"

namespace zelbar {

namespace {

// The renditions and their SGR numbers; the order is the order printed.
constexpr struct {
  CellBits bit;
  const char* number;
} kRenditions[] = {
    {ATTR_BOLD, "1"},    {ATTR_FAINT, "2"},   {ATTR_ITALIC, "3"}, {ATTR_UNDERLINE, "4"},
    {ATTR_BLINK, "5"},   {ATTR_REVERSE, "7"}, {ATTR_STRIKE, "9"}, {ATTR_OVERLINE, "53"},
};

// basic: 30 or 40; the 4-bit colour unless the extended field names one.
void append_colour(std::string& out, int basic_base, int colour, std::uint32_t extended) {
  const unsigned value = extended & COLOUR_VALUE;
  const bool foreground = basic_base == 30;
  if ((extended & COLOUR_KIND) == COLOUR_RGB) {
    out += foreground ? ";38;2;" : ";48;2;";
    out += std::to_string(value >> 16) + ";" + std::to_string((value >> 8) & 0xFF) + ";" + std::to_string(value & 0xFF);
  } else if ((extended & COLOUR_KIND) == COLOUR_INDEXED && value >= 8 && value < 16) {
    // Indices 8 to 15 take the short bright codes: index 9 gives 30 + 60 + 1 = 91 as foreground
    // and 101 as background.
    out += ";" + std::to_string(basic_base + 60 + static_cast<int>(value - 8));
  } else if ((extended & COLOUR_KIND) == COLOUR_INDEXED) {
    out += (foreground ? ";38;5;" : ";48;5;") + std::to_string(value);
  } else if (colour < 8) {
    // A basic colour of 8 or more writes nothing, so the default set by the leading 0 stands.
    out += ";" + std::to_string(basic_base + colour);
  }
}

// Attribute bits outside this mask neither start a new sequence in row_text nor keep a trailing
// blank.
constexpr CellBits kShownAttributes = ATTR_FG_MASK | ATTR_BG_MASK | DRAWN_FG_EXT | DRAWN_BG_EXT | ATTR_BOLD | ATTR_FAINT | ATTR_ITALIC | ATTR_UNDERLINE |
                                  ATTR_BLINK | ATTR_REVERSE | ATTR_STRIKE | ATTR_OVERLINE;

}  // namespace

void append_utf8(std::string& out, char32_t code) {
  auto put = [&](unsigned v) { out.push_back(static_cast<char>(v)); };
  if (code < 0x80) {
    put(code);
  } else if (code < 0x800) {
    // U+00E9 becomes 0xC3 0xA9: the top bits, 3, go in the lead byte and the low six, 0x29, in the
    // next.
    put(0xC0 | (code >> 6)), put(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    put(0xE0 | (code >> 12)), put(0x80 | ((code >> 6) & 0x3F)), put(0x80 | (code & 0x3F));
  } else {
    put(0xF0 | (code >> 18)), put(0x80 | ((code >> 12) & 0x3F));
    put(0x80 | ((code >> 6) & 0x3F)), put(0x80 | (code & 0x3F));
  }
}

std::string sgr_sequence(CellBits attributes) {
  std::string out = "\x1b[0";
  for (const auto& rendition : kRenditions) {
    if (attributes & rendition.bit) out += std::string(";") + rendition.number;
  }
  append_colour(out, 30, cell_foreground(attributes), cell_foreground_ext(attributes));
  append_colour(out, 40, cell_background(attributes), cell_background_ext(attributes));
  return out + "m";
}

std::string row_text(const Cell* cells, int count, bool with_sgr, const CellExtras& extras) {
  // Without SGR the mask is 0, so all attributes compare equal: no sequence is written and
  // trailing spaces go whatever their colours.
  const CellBits shown = with_sgr ? kShownAttributes : 0;
  auto shown_of = [&](Cell cell) { return extras.drawn(cell) & shown; };
  while (count > 0 && cell_code(cells[count - 1]) == ' ' && shown_of(cells[count - 1]) == (ATTR_DEFAULT & shown)) --count;
  std::string out = with_sgr ? "\x1b[0m" : "";
  // Matches the reset already written, so a row that begins with default cells needs no second
  // sequence.
  CellBits current = ATTR_DEFAULT & shown;
  for (int x = 0; x < count; ++x) {
    // Skipped before the attribute comparison, so a tail cannot cause a sequence either.
    if (cells[x] & ATTR_WIDE_TAIL) continue;
    if (shown_of(cells[x]) != current) {
      current = shown_of(cells[x]);
      out += sgr_sequence(current);
    }
    append_utf8(out, cell_code(cells[x]));
    // A combining mark must follow its base character.
    if (extras.mark(cells[x]) != 0) append_utf8(out, extras.mark(cells[x]));
  }
  return out;
}

}  // namespace zelbar
