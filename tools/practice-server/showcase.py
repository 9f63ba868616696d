"""Texts of the practice world that show what a client can draw: the sign
at the gate, the map shop's description and the colour chart.

The texts are written in Unicode. A player whose client agreed to UTF-8
receives them as they are; any other player receives Latin-1, with line
drawing turned into ASCII and words that Latin-1 cannot spell replaced by
their transliteration, so that nothing turns into question marks.
"""

import unicodedata

ESC = "\x1b"
RESET = ESC + "[0m"

# Line drawing and other symbols outside Latin-1, as ASCII.
_ASCII_FOR = str.maketrans({
    "─": "-", "━": "-", "│": "|", "┃": "|",
    "┌": "+", "┐": "+", "└": "+", "┘": "+", "├": "+", "┤": "+", "┬": "+", "┴": "+", "┼": "+",
    "═": "=", "║": "|", "╔": "+", "╗": "+", "╚": "+", "╝": "+",
    "█": "#", "▀": "#", "▄": "#", "░": ".", "▒": ":", "▓": "#",
    "✓": "v", "→": "->", "←": "<-", "…": "...", "–": "-", "—": "--",
    "‘": "'", "’": "'", "“": '"', "”": '"',
})


class Bilingual(str):
    """A text with its own Latin-1 wording, for words transliteration by
    table cannot give (a CJK word and its reading)."""

    def __new__(cls, unicode_text, latin1_text):
        self = super().__new__(cls, unicode_text)
        self.latin1_text = latin1_text
        return self


def for_latin1(text):
    """The text as a Latin-1 player is sent it (still a str)."""
    text = getattr(text, "latin1_text", text)
    return text.translate(_ASCII_FOR)


def width(text):
    """Columns the text takes on a terminal: East Asian wide characters two."""
    return sum(2 if unicodedata.east_asian_width(c) in ("W", "F") else 1
               for c in text if not unicodedata.combining(c))


def boxed(lines):
    """Lines framed with line drawing, padded by display width."""
    inner = max(width(line) for line in lines)
    top = "┌" + "─" * (inner + 2) + "┐"
    bottom = "└" + "─" * (inner + 2) + "┘"
    body = ["│ " + line + " " * (inner - width(line)) + " │" for line in lines]
    return "\n".join([top, *body, bottom]) + "\n"


def gate_sign(utf8):
    """The sign shown before login: the character set in use, drawn with it."""
    if utf8:
        return boxed(["Bree · Staddle · Combe · Archet",
                      "Café, crème brûlée, smørrebrød ✓",
                      "Maps: 地図 (chizu) — ask at the shop",
                      "Text: UTF-8"])
    return for_latin1(boxed(["Bree · Staddle · Combe · Archet",
                             "Café, crème brûlée, smørrebrød",
                             "Maps: chizu - ask at the shop",
                             "Text: ISO-8859-1"]))


SHOP_DESCRIPTION = Bilingual(
    "Maps crowd every wall: Bree, Archet, the Barrow-downs, Fornost Erain.\n"
    "A scroll marked 地図 («chizu», a map) hangs beside a price list:\n"
    + boxed(["Map of Bree      ·  2 ¢", "Map of Eriador   · 12 ¢", "Señor Sandyman’s mill  ✓"]).rstrip("\n"),
    "Maps crowd every wall: Bree, Archet, the Barrow-downs, Fornost Erain.\n"
    "A scroll marked «chizu» (a map) hangs beside a price list:\n"
    + boxed(["Map of Bree      ·  2 ¢", "Map of Eriador   · 12 ¢", "Señor Sandyman's mill"]).rstrip("\n"),
)


def sgr(*codes):
    return ESC + "[" + ";".join(str(c) for c in codes) + "m"


def colour_chart():
    """Every colour form a modern MUD sends, each line ending in SGR 0."""
    names = ["black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"]
    out = []
    out.append("Colours 30-37:   " + " ".join(sgr(30 + i) + n + RESET for i, n in enumerate(names)))
    out.append("Bright 90-97:    " + " ".join(sgr(90 + i) + n + RESET for i, n in enumerate(names)))
    out.append("Back 40-47:      " + "".join(sgr(40 + i) + "    " for i in range(8)) + RESET)
    out.append("Back 100-107:    " + "".join(sgr(100 + i) + "    " for i in range(8)) + RESET)
    out.append("256 colours (48;5;n), 0-15 then the 6x6x6 cube and the greys:")
    out.append("  " + "".join(sgr(48, 5, n) + "  " for n in range(16)) + RESET)
    for red in range(6):
        out.append("  " + "".join(sgr(48, 5, 16 + red * 36 + i) + " " for i in range(36)) + RESET)
    out.append("  " + "".join(sgr(48, 5, n) + "  " for n in range(232, 256)) + RESET)
    out.append("  " + "".join(sgr(38, 5, 16 + i * 6 + 5) + "#" for i in range(36)) + RESET
               + "  (foreground 38;5;n)")
    # A sweep through the hues, as 24-bit backgrounds and foregrounds.
    sweep = [_hue(i / 64) for i in range(64)]
    out.append("True colour (48;2;r;g;b):")
    out.append("  " + "".join(sgr(48, 2, r, g, b) + " " for r, g, b in sweep) + RESET)
    phrase = "Sunset over the Brandywine, gold to crimson"
    out.append("  " + "".join(sgr(38, 2, 255, 215 - i * 4, 40 + i) + c for i, c in enumerate(phrase)) + RESET
               + "  (38;2;r;g;b)")
    out.append("  " + ESC + "[38:2::64:160:255m" + "Colon form 38:2::r:g:b" + RESET + "  "
               + ESC + "[48:5:22m" + "and 48:5:n" + RESET)
    out.append("Attributes:      " + " ".join([
        sgr(1) + "bold" + RESET, sgr(2) + "faint" + RESET, sgr(3) + "italic" + sgr(23) + " (23 ends it)",
        sgr(4) + "underline" + RESET, sgr(9) + "strike" + sgr(29) + " (29)", sgr(53) + "overline" + RESET,
        sgr(7) + "inverse" + RESET]))
    return "\n".join(out) + "\n"


def _hue(h):
    """A fully saturated colour at hue h (0..1)."""
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    up, down = int(255 * f), int(255 * (1 - f))
    return [(255, up, 0), (down, 255, 0), (0, 255, up), (0, down, 255), (up, 0, 255), (255, 0, down)][i]
