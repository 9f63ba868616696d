#!/usr/bin/env python3
"""zelbar-cli writing into a pseudo-terminal that a reader drains.

A loopback Telnet server sends one workload as fast as the client reads it
and then closes; zelbar-cli runs with the pty as its terminal and the script
reads the pty's master side until the client exits. Prints MB/s per workload
(the median of the runs): MUD text, plain ASCII and dense SGR, the workloads
of the terminal benchmark.

Then the key-to-echo time while MUD text streams in without end: a key is
typed on the pty every 50 ms and timed until its echo comes out of it.

    bench/cli_pty_throughput.py build/src/console/zelbar-cli [--mib 64] [--runs 3] [--keys 30]
"""
import argparse
import os
import random
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time


def mud_text(size):
    rnd = random.Random(1)
    words = ("the", "road", "east", "Bree", "a", "hobbit", "stands", "here", "orc", "attacks",
             "you", "with", "sword", "misses", "hits", "gate", "old", "forest", "river")
    out = []
    total = 0
    while total < size:
        kind = rnd.randrange(4)
        if kind == 0:
            line = "\x1b[32mThe Great East Road\x1b[0m\r\n"
        elif kind == 1:
            line = "\x1b[1;33m" + " ".join(rnd.choice(words) for _ in range(6)) + ".\x1b[0m\r\n"
        elif kind == 2:
            line = "HP:Healthy MV:Fresh > "
        else:
            line = " ".join(rnd.choice(words) for _ in range(rnd.randrange(5, 14))) + ".\r\n"
        out.append(line)
        total += len(line)
    return "".join(out).encode("latin-1")[:size]


def plain_ascii(size):
    rnd = random.Random(2)
    out = bytearray()
    while len(out) < size:
        out += bytes(rnd.randrange(0x61, 0x7B) for _ in range(rnd.randrange(20, 80))) + b"\r\n"
    return bytes(out[:size])


def dense_sgr(size):
    rnd = random.Random(3)
    out = []
    total = 0
    while total < size:
        parts = []
        for _ in range(20):
            parts.append("\x1b[%dm" % (30 + rnd.randrange(8)))
            parts.append("".join(chr(0x41 + rnd.randrange(26)) for _ in range(rnd.randrange(2, 6))))
        line = "".join(parts) + "\x1b[0m\r\n"
        out.append(line)
        total += len(line)
    return "".join(out).encode("ascii")[:size]


def serve(listener, data):
    conn, _ = listener.accept()
    conn.sendall(data)
    conn.shutdown(socket.SHUT_WR)
    # Read what the client says until it closes, so the close is clean.
    conn.settimeout(60)
    try:
        while conn.recv(65536):
            pass
    except OSError:
        pass
    conn.close()


def one_run(cli, data, home):
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    port = listener.getsockname()[1]
    server = threading.Thread(target=serve, args=(listener, data), daemon=True)
    server.start()
    master, slave = os.openpty()
    env = dict(os.environ, XDG_CONFIG_HOME=home, XDG_DATA_HOME=home, LC_ALL="C.UTF-8")
    start = time.monotonic()
    proc = subprocess.Popen([cli, "--defs", "", "127.0.0.1", str(port)], stdin=slave, stdout=slave,
                            stderr=subprocess.DEVNULL, env=env, start_new_session=True)
    os.close(slave)
    # A client that hangs is ended, so the blocking reads below end too.
    watchdog = threading.Timer(300, proc.kill)
    watchdog.start()
    received = 0
    while True:
        try:
            chunk = os.read(master, 1 << 20)
        except OSError:  # EIO: the client closed its side
            break
        if not chunk:
            break
        received += len(chunk)
    watchdog.cancel()
    proc.wait()
    elapsed = time.monotonic() - start
    os.close(master)
    listener.close()
    server.join(5)
    return elapsed, received


def echo_while_streaming(cli, home, keys):
    """Median and largest key-to-echo in ms, and the stream's MB/s meanwhile."""
    block = mud_text(1 << 20)
    assert b"Q" not in block  # the typed key is found by its letter
    stop = threading.Event()

    def stream(listener):
        conn, _ = listener.accept()
        try:
            while not stop.is_set():
                conn.sendall(block)
        except OSError:
            pass
        conn.close()

    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    threading.Thread(target=stream, args=(listener,), daemon=True).start()
    master, slave = os.openpty()
    env = dict(os.environ, XDG_CONFIG_HOME=home, XDG_DATA_HOME=home, LC_ALL="C.UTF-8")
    proc = subprocess.Popen([cli, "--defs", "", "127.0.0.1", str(listener.getsockname()[1])], stdin=slave,
                            stdout=slave, stderr=subprocess.DEVNULL, env=env, start_new_session=True)
    os.close(slave)
    echoed = threading.Event()
    received = [0]

    def drain():
        while True:
            try:
                chunk = os.read(master, 1 << 16)
            except OSError:
                break
            if not chunk:
                break
            received[0] += len(chunk)
            if b"Q" in chunk:
                echoed.set()

    threading.Thread(target=drain, daemon=True).start()
    time.sleep(1.0)  # the stream is under way
    start, before = time.monotonic(), received[0]
    times = []
    for _ in range(keys):
        echoed.clear()
        typed = time.monotonic()
        os.write(master, b"Q")
        if echoed.wait(2):
            times.append((time.monotonic() - typed) * 1000)
        os.write(master, b"\x7f")  # rubbed out again, so the next echo is new
        time.sleep(0.05)
    rate = (received[0] - before) / (time.monotonic() - start) / 1e6
    stop.set()
    proc.kill()
    proc.wait()
    os.close(master)
    listener.close()
    if len(times) < keys:
        print("echo: only %d of %d keys were echoed" % (len(times), keys), file=sys.stderr)
    return statistics.median(times) if times else float("nan"), max(times, default=float("nan")), rate


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("--mib", type=int, default=64)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--keys", type=int, default=30)
    args = parser.parse_args()
    size = args.mib << 20
    with tempfile.TemporaryDirectory() as home:
        for name, make in (("MUD text", mud_text), ("plain ASCII", plain_ascii), ("dense SGR", dense_sgr)):
            block = make(1 << 20)  # one MiB, repeated: generating 64 MiB in Python is slow
            data = (block * (size // len(block) + 1))[:size]
            times = []
            for _ in range(args.runs):
                elapsed, received = one_run(args.cli, data, home)
                if received < len(data):
                    print("%s: only %d of %d bytes reached the pty" % (name, received, len(data)), file=sys.stderr)
                times.append(elapsed)
            median = statistics.median(times)
            print("%-12s %7.1f MB/s  (%d MiB, median of %d: %.2f s)" % (
                name, len(data) / median / 1e6, args.mib, args.runs, median))
        median, most, rate = echo_while_streaming(args.cli, home, args.keys)
        print("key-to-echo  %7.2f ms median, %.2f ms at most, %d keys, while MUD text streams at %.0f MB/s" % (
            median, most, args.keys, rate))


if __name__ == "__main__":
    main()
