"""zelbar under Xvfb with the AT-SPI bus: after the practice world's
welcome the window's accessible tree holds the room's text and the input
line's typed text, and a new server line raises text-changed:insert.

Run by CTest: xvfb-run dbus-run-session accessibility_test.py ZELBAR SOURCE_DIR
"""

import os
import sys
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from practice_session import PracticeSession  # noqa: E402


def find_application(name, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    raise AssertionError(f"no application {name!r} on the accessibility bus")


def find_role(node, role, name=None, depth=0):
    if node is None or depth > 8:
        return None
    if node.getRole() == role and name in (None, node.name):
        return node
    for child in node:
        found = find_role(child, role, name, depth + 1)
        if found is not None:
            return found
    return None


def tree(node, depth=0):
    if node is None or depth > 6:
        return ""
    line = "  " * depth + f"{node.getRoleName()} {node.name!r}\n"
    return line + "".join(tree(child, depth + 1) for child in node)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def pump(seconds, done=lambda: False):
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end and not done():
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)
    return done()


def main():
    zelbar, source = sys.argv[1:3]
    session = PracticeSession(zelbar, source, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
    try:
        session.log_in()
        app = find_application("zelbar")
        terminal = find_role(app, pyatspi.ROLE_TERMINAL)
        assert terminal is not None, "no terminal in the accessible tree"
        assert pump(5, lambda: "The West Gate of Bree" in text_of(terminal)), text_of(terminal)[-400:]

        entry = find_role(app, pyatspi.ROLE_TEXT, "Input line")
        assert entry is not None, f"no input line in the accessible tree: {tree(app)}"
        session.type_line("look", enter=False, pause=0.3)
        assert pump(5, lambda: text_of(entry) == "look"), f"input line holds {text_of(entry)!r}"
        assert entry.queryText().caretOffset == 4
        assert entry.getState().contains(pyatspi.STATE_EDITABLE)

        inserted = []
        pyatspi.Registry.registerEventListener(
            lambda event: inserted.append(event.any_data), "object:text-changed:insert")
        session.key("Return")
        assert pump(8, lambda: any("The West Gate of Bree" in str(text) for text in inserted)), inserted
        print(f"terminal text and input line found; {len(inserted)} lines announced")
    finally:
        session.close()


if __name__ == "__main__":
    main()
