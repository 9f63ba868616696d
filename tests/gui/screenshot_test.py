"""zelbar under Xvfb against the practice world: log in, type "look", take a
window dump and check the colours at the cells where the room shows.

Run by CTest through xvfb-run: screenshot_test.py ZELBAR SOURCE_DIR OUT_PNG
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from terminal_grid import BLACK, ROWS, TerminalGrid as Screen, near  # noqa: E402
from xwd_image import XwdImage  # noqa: E402

GREY = (187, 187, 187)
BOLD_CYAN, GREEN = (85, 255, 255), (0, 187, 0)
ECHO_YELLOW = (240, 230, 140)  # the default colour of typed text


def run(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs).stdout


def main():
    zelbar, source, out_png = sys.argv[1:4]
    work = tempfile.mkdtemp(prefix="zelbar-shot-")
    port_file = os.path.join(work, "port")
    server = subprocess.Popen([sys.executable, os.path.join(source, "tools/practice-server/practice_server.py"),
                               "--port", "0", "--port-file", port_file])
    client = None
    try:
        for _ in range(100):
            if os.path.exists(port_file) and os.path.getsize(port_file) > 0:
                break
            time.sleep(0.05)
        port = open(port_file).read().strip()
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=work, XDG_DATA_HOME=work)
        client = subprocess.Popen([zelbar, "--host", "127.0.0.1", "--port", port], env=env)
        window = run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Zelbar"],
                     timeout=20).split()[0]
        run(["xdotool", "windowfocus", "--sync", window])
        time.sleep(0.5)
        for line in ("tester", "secret", "look"):
            run(["xdotool", "type", "--window", window, "--delay", "30", line])
            run(["xdotool", "key", "--window", window, "Return"])
            time.sleep(0.6)
        time.sleep(0.5)
        dump = subprocess.run(["xwd", "-silent", "-id", window], check=True, capture_output=True).stdout
        image = XwdImage(dump)
        image.write_png(out_png)
        screen = Screen(image)
        colours = [screen.foreground(0, row) for row in range(ROWS)]
        titles = [row for row, c in enumerate(colours) if near(c, BOLD_CYAN)]
        assert titles, f"no room title in bold cyan: {colours}"
        title = titles[-1]
        assert near(colours[title + 2], GREEN), f"no green exits line below the title: {colours}"
        # The prompt and the echo of the typed command, in its own colour, sit
        # just above the room.
        echo = title - 1
        assert near(screen.foreground(0, echo), GREY), f"no '>' prompt in row {echo}"
        for column in (2, 3, 4, 5):
            assert near(screen.foreground(column, echo), ECHO_YELLOW), f"no typed 'look' in row {echo}"
        for column in (1, 6):
            assert screen.foreground(column, echo) == BLACK, f"'> look' is longer than it is in row {echo}"
        print(f"room title in row {title}, echoed command in row {echo}; screenshot {out_png}")
    finally:
        if client:
            client.terminate()
            client.wait(timeout=5)
        server.terminate()
        server.wait(timeout=5)


if __name__ == "__main__":
    main()
