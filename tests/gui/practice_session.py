"""The practice world and a zelbar window connected to it, for the tests
that drive the window under Xvfb with xdotool."""

import os
import subprocess
import sys
import tempfile
import time


def run(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs).stdout


class PracticeSession:
    def __init__(self, zelbar, source, extra_env=None):
        self.work = tempfile.mkdtemp(prefix="zelbar-xvfb-")
        port_file = os.path.join(self.work, "port")
        self.server = subprocess.Popen(
            [sys.executable, os.path.join(source, "tools/practice-server/practice_server.py"),
             "--port", "0", "--port-file", port_file])
        self.client = None
        for _ in range(100):
            if os.path.exists(port_file) and os.path.getsize(port_file) > 0:
                break
            time.sleep(0.05)
        port = open(port_file).read().strip()
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=self.work, XDG_DATA_HOME=self.work)
        env.update(extra_env or {})
        self.client = subprocess.Popen([zelbar, "--host", "127.0.0.1", "--port", port], env=env)
        self.window = run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Zelbar"],
                          timeout=20).split()[0]
        run(["xdotool", "windowfocus", "--sync", self.window])
        time.sleep(0.5)

    def type_line(self, text, enter=True, pause=0.6):
        if text:
            run(["xdotool", "type", "--window", self.window, "--delay", "30", text])
        if enter:
            self.key("Return")
        time.sleep(pause)

    def key(self, *keys):
        run(["xdotool", "key", "--window", self.window, *keys])

    def log_in(self):
        for line in ("tester", "secret"):
            self.type_line(line)

    def close(self):
        if self.client:
            self.client.terminate()
            self.client.wait(timeout=5)
        self.server.terminate()
        self.server.wait(timeout=5)
