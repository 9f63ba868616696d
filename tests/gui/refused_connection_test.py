"""zelbar under Xvfb with a port nobody listens on: the box says why the
connection was refused, then the configuration dialog opens again instead
of the program ending; cancelling it ends the program with status 0.

Run by CTest through xvfb-run: refused_connection_test.py ZELBAR
"""

import os
import socket
import subprocess
import sys
import tempfile
import time


def run(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs).stdout


def window_named(name, timeout=20):
    return run(["xdotool", "search", "--sync", "--onlyvisible", "--name", name], timeout=timeout).split()[0]


def main():
    zelbar = sys.argv[1]
    with socket.socket() as probe:  # a port that was free a moment ago
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    work = tempfile.mkdtemp(prefix="zelbar-refused-")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=work, XDG_DATA_HOME=work)
    # The exit status is checked: under the leak checker, system libraries' leaks do not count.
    here = os.path.dirname(os.path.abspath(__file__))
    env.setdefault("LSAN_OPTIONS", "suppressions=" + os.path.join(here, "lsan_system_libraries.supp"))
    client = subprocess.Popen([zelbar, "--host", "127.0.0.1", "--port", str(port)], env=env)
    try:
        box = window_named("Tarno Error")
        run(["xdotool", "windowfocus", "--sync", box])
        run(["xdotool", "key", "Return"])  # XTEST, to the focused box
        dialog = window_named("Configuration")
        assert client.poll() is None, "the program ended after the refused connection"
        run(["xdotool", "windowfocus", "--sync", dialog])
        run(["xdotool", "key", "Escape"])
        assert client.wait(timeout=10) == 0
        print("refused: the reason, then the configuration dialog again")
    finally:
        if client.poll() is None:
            client.terminate()
            client.wait(timeout=5)


if __name__ == "__main__":
    main()
