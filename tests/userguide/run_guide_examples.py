#!/usr/bin/env python3
"""Runs the examples of the user guide, so that the guide cannot lie.

Every fenced code block of the guide is an example or the expected result
of the one before it; a block of any other kind fails the run, so no example
escapes testing. The opening line of a block names its kind:

    ```zelbar NAME [practice] [defs=FILE] [wait=SECONDS]
        lines typed into zelbar-cli, offline (--defs '' unless defs= names
        the definitions file), or against the practice world ("practice"),
        there one every PACE_SECONDS as a player types; wait= keeps the
        input open that long after the last line
    ```sh NAME
        a shell command run with zelbar-cli on PATH
    ```output
        what the example before it shows. Offline and shell examples must
        show exactly this; a practice-world example must show these lines
        in this order among the rest. Escape sequences (colours) are left
        out, {time} stands for any hh:mm:ss and {path} for the scratch
        directory
    ```file FILE
        lines the file in the data directory must hold, in this order,
        after the example before it

Blocks of the same NAME run in order in one scratch directory (the data and
configuration directories, and the working directory), as one player's
machine. Each NAME is a test of its own:

    run_guide_examples.py GUIDE --list
    run_guide_examples.py GUIDE --run NAME --cli ZELBAR_CLI --world PRACTICE_SERVER
"""

import argparse
import os
import re
import socket
import subprocess
import sys
import tempfile
import time

ESCAPE = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]")
TIME = re.compile(r"\d\d:\d\d:\d\d")
PACE_SECONDS = 0.3


class Block:
    def __init__(self, line_number, kind, words, text):
        self.line_number = line_number
        self.kind = kind
        self.words = words
        self.text = text
        self.checks = []  # the output and file blocks that follow it

    def name(self):
        return self.words[0] if self.words else ""

    def option(self, key, default=None):
        for word in self.words[1:]:
            if word == key:
                return True
            if word.startswith(key + "="):
                return word[len(key) + 1:]
        return default


def read_blocks(path):
    """The examples of the guide, each with its checks; fails on a stray block."""
    examples, errors = [], []
    lines = open(path, encoding="utf-8").read().split("\n")
    i = 0
    while i < len(lines):
        if not lines[i].startswith("```"):
            i += 1
            continue
        words = lines[i][3:].split()
        start = i + 1
        i = start
        while i < len(lines) and not lines[i].startswith("```"):
            i += 1
        text = "\n".join(lines[start:i]) + "\n"
        i += 1
        kind = words[0] if words else ""
        block = Block(start, kind, words[1:], text)
        if kind in ("zelbar", "sh") and block.name():
            examples.append(block)
        elif kind in ("output", "file") and examples:
            examples[-1].checks.append(block)
        else:
            errors.append(f"{path}:{start}: a code block that no test runs: ```{' '.join(words)}")
    return examples, errors


def visible(text):
    text = ESCAPE.sub("", text.replace("\r", ""))
    return [line.rstrip() for line in text.rstrip("\n").split("\n")] if text.strip() else []


def line_matches(expected, actual):
    pattern = re.escape(expected).replace(re.escape("{time}"), TIME.pattern)
    return re.fullmatch(pattern, actual) is not None


def lines_in_order(expected, actual):
    at = 0
    for want in expected:
        while at < len(actual) and not line_matches(want, actual[at]) and want not in actual[at]:
            at += 1
        if at == len(actual):
            return f"missing, in order: {want!r}\nshown:\n  " + "\n  ".join(actual)
        at += 1
    return None


def exact(expected, actual):
    if len(expected) == len(actual) and all(line_matches(e, a) for e, a in zip(expected, actual)):
        return None
    return "expected:\n  " + "\n  ".join(expected) + "\nshown:\n  " + "\n  ".join(actual)


class PracticeWorld:
    def __init__(self, server, directory):
        port_file = os.path.join(directory, "port")
        self.process = subprocess.Popen([sys.executable, server, "--port", "0", "--port-file", port_file],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while time.time() < deadline and not (os.path.exists(port_file) and open(port_file).read().strip()):
            time.sleep(0.05)
        self.port = open(port_file).read().strip()

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def run_block(block, args, directory, world):
    env = dict(os.environ, XDG_CONFIG_HOME=directory, XDG_DATA_HOME=directory,
               PATH=os.path.dirname(os.path.abspath(args.cli)) + os.pathsep + os.environ["PATH"])
    if block.kind == "sh":
        command, stdin = ["bash", "-c", block.text], ""
    else:
        command = [args.cli, "--defs", block.option("defs", "")]
        if block.option("practice"):
            command += ["127.0.0.1", world.port]
        command, stdin = command, block.text
    wait = float(block.option("wait", "0"))
    # Against the world, lines come as a player types them: each once the
    # world has answered the one before, so that prompts arrive as prompts.
    pace = PACE_SECONDS if block.option("practice") else 0
    process = subprocess.Popen(command, cwd=directory, env=env, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    for line in stdin.splitlines(keepends=True):
        process.stdin.write(line.encode("latin-1"))
        process.stdin.flush()
        time.sleep(pace)
    time.sleep(wait)  # delayed labels fire while the input is still open
    out, err = process.communicate(timeout=60)
    status = process.returncode
    if status != 0:
        return f"exit status {status}: {err.decode('latin-1')}"
    # The scratch directory differs from run to run.
    return check(block, visible(out.decode("latin-1").replace(directory, "{path}")), directory)


def check(block, shown, directory):
    for expected in block.checks:
        want = visible(expected.text)
        if expected.kind == "output":
            fault = lines_in_order(want, shown) if block.option("practice") else exact(want, shown)
        else:
            path = os.path.join(directory, "zelbar", expected.name())
            if not os.path.exists(path):
                return f"line {expected.line_number}: no file {expected.name()}"
            fault = lines_in_order(want, visible(open(path, encoding="latin-1").read()))
        if fault:
            return f"line {expected.line_number}: {fault}"
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("guide")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--run")
    parser.add_argument("--cli")
    parser.add_argument("--world")
    args = parser.parse_args()
    examples, errors = read_blocks(args.guide)
    if args.list:
        names = []
        for block in examples:
            if block.name() not in names:
                names.append(block.name())
        print("\n".join(names + (["UnrunBlocks"] if errors else [])))
        return 0
    if args.run == "UnrunBlocks":
        print("\n".join(errors))
        return 1
    blocks = [b for b in examples if b.name() == args.run]
    if not blocks:
        print(f"no example named {args.run}")
        return 1
    with tempfile.TemporaryDirectory() as directory:
        world = PracticeWorld(args.world, directory) if any(b.option("practice") for b in blocks) else None
        try:
            for block in blocks:
                fault = run_block(block, args, directory, world)
                if fault:
                    print(f"{args.guide}:{block.line_number}: {block.name()}: {fault}")
                    return 1
        finally:
            if world:
                world.stop()
    print(f"{args.run}: {len(blocks)} block(s) as the guide shows")
    return 0


if __name__ == "__main__":
    sys.exit(main())
