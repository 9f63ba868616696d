"""zelbar under Xvfb against the practice world: the split view while text
arrives, the find bar with its marked match, and the menu bar. Each picture
is kept as a PNG and checked for the expected colours at the expected cells.

Run by CTest through xvfb-run: window_ux_screens.py ZELBAR SOURCE_DIR OUT_DIR
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from practice_session import PracticeSession, run  # noqa: E402
from terminal_grid import BLACK, ROWS, TerminalGrid, near  # noqa: E402
from xwd_image import XwdImage  # noqa: E402

BOLD_CYAN, SEAM = (85, 255, 255), (85, 85, 85)
READING_ROWS = 16  # of 24: the live screen keeps a third


def dump(session, out_dir, name):
    data = subprocess.run(["xwd", "-silent", "-id", session.window], check=True, capture_output=True).stdout
    image = XwdImage(data)
    image.write_png(os.path.join(out_dir, name))
    return TerminalGrid(image)


def title_rows(grid, rows):
    return [row for row in rows if near(grid.foreground(0, row), BOLD_CYAN)]


def check_split(session, out_dir):
    for _ in range(6):
        session.type_line("look", pause=0.3)
    run(["xdotool", "mousemove", "--window", session.window, "100", "100"])
    run(["xdotool", "click", "--repeat", "5", "--delay", "50", "4"])  # XTEST: a real wheel
    time.sleep(0.5)
    before = dump(session, out_dir, "split-before.png")
    session.type_line("east", pause=1.0)
    after = dump(session, out_dir, "split.png")
    assert after.rows_pixels(0, READING_ROWS) == before.rows_pixels(0, READING_ROWS), \
        "the reading rows moved while text arrived"
    seam_y = after.top + READING_ROWS * after.cell_height
    for x in (0, 200, 400):
        assert near(after.image.pixel(x, seam_y), SEAM, 8), f"no seam at ({x}, {seam_y})"
    live = range(READING_ROWS, ROWS)
    assert title_rows(after, live), "the room the player walked to is not in the live rows"
    assert after.rows_pixels(READING_ROWS, ROWS - READING_ROWS) != \
        before.rows_pixels(READING_ROWS, ROWS - READING_ROWS), "the live rows did not change"


def check_find(session, out_dir):
    session.key("ctrl+shift+f")
    time.sleep(0.3)
    run(["xdotool", "type", "--delay", "30", "great"])  # "The Great East Road": columns 4 to 8
    time.sleep(0.5)
    grid = dump(session, out_dir, "find.png")
    marked = [(row, column) for row in range(ROWS) for column in range(grid.columns)
              if (lambda p: p[0] > 80 and p[1] > 80 and p[2] < 40)(grid.background(column, row))]
    rows = sorted({row for row, _ in marked})
    assert len(rows) == 1, f"marked cells on rows {rows}"
    assert [column for _, column in marked] == [4, 5, 6, 7, 8], f"marked cells {marked}"
    assert near(grid.foreground(0, rows[0]), BOLD_CYAN), "the mark is not on the room title"
    session.key("Escape")
    time.sleep(0.3)


def check_menu_bar(session, out_dir):
    session.key("shift+End")
    time.sleep(0.3)
    grid = dump(session, out_dir, "menubar.png")
    assert grid.top > 10, "no menu bar above the text"
    strip = [grid.image.pixel(x, y) for y in range(grid.top) for x in range(0, 300)]
    light = sum(1 for p in strip if sum(p) > 600)
    dark = sum(1 for p in strip if sum(p) < 200)
    assert light > len(strip) // 2 and dark > 20, "the menu bar shows no labels on its background"
    assert grid.background(0, ROWS - 1) == BLACK


def main():
    zelbar, source, out_dir = sys.argv[1:4]
    os.makedirs(out_dir, exist_ok=True)
    session = PracticeSession(zelbar, source)
    try:
        session.log_in()
        check_split(session, out_dir)
        check_find(session, out_dir)
        check_menu_bar(session, out_dir)
        print(f"split view, find bar and menu bar checked; pictures in {out_dir}")
    finally:
        session.close()


if __name__ == "__main__":
    main()
