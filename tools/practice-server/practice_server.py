#!/usr/bin/env python3
"""A small MUME-like world for trying the client and for its tests.

It listens on a loopback port and speaks Telnet: it asks for the terminal
type and the window size, turns its own echo on while a password is typed,
and sends prompts without line ends. A player logs in, walks a handful of
rooms and can look, say, ask for a remote-editing session (edit, view) and
quit. Standard library only.

    practice_server.py --port 0 --port-file F [--log EVENTS] [--once]

--port 0 picks a free port and writes it to the port file. --log appends
one JSON object per line for everything a client did (terminal type, window
size, lines typed, remote-editing answers), so that tests can check what the
server received. --once stops the server after its first client leaves.
"""

import argparse
import json
import os
import socket
import socketserver
import sys
import threading
import time

IAC, DONT, DO, WONT, WILL, SB, GA, NOP, SE = 255, 254, 253, 252, 251, 250, 249, 241, 240
ECHO, SGA, TTYPE, NAWS = 1, 3, 24, 31
IS, SEND = 0, 1

BOLD_CYAN = "\x1b[1;36m"
GREEN = "\x1b[32m"
YELLOW = "\x1b[33m"
RESET = "\x1b[0m"

ROOMS = {
    "gate": ("The West Gate of Bree",
             "A stout wooden gate stands open in the hedge that rings the town.",
             {"east": "road", "north": "hedge"}),
    "road": ("The Great East Road",
             "The road runs east and west between low grassy banks.",
             {"west": "gate", "east": "inn", "south": "field"}),
    "inn": ("The Prancing Pony",
            "A warm common room, loud with talk and the smell of ale.",
            {"west": "road", "up": "loft"}),
    "loft": ("A Dusty Loft",
             "Sacks of grain lie under the low beams.",
             {"down": "inn"}),
    "hedge": ("Along the Hedge",
              "The hedge is thick and thorny; a path follows it.",
              {"south": "gate"}),
    "field": ("A Muddy Field",
              "Turnips grow in crooked rows.",
              {"north": "road"}),
}

DIRECTIONS = {"n": "north", "s": "south", "e": "east", "w": "west", "u": "up", "d": "down"}


class World:
    """Shared state: who is where, and the event log."""

    def __init__(self, log_path):
        self.lock = threading.Lock()
        self.players = {}  # session -> room
        self.log_path = log_path
        self.notes = {}  # edit key -> text

    def log(self, **event):
        if not self.log_path:
            return
        with self.lock, open(self.log_path, "a", encoding="utf-8") as out:
            out.write(json.dumps(event) + "\n")

    def others_in(self, room, me):
        with self.lock:
            return [p for p, r in self.players.items() if r == room and p is not me]


class TelnetReader:
    """Turns the client's bytes into events: commands, subnegotiations, data."""

    def __init__(self):
        self.state = "data"
        self.command = 0
        self.sub = bytearray()

    def feed(self, data):
        events = []
        text = bytearray()
        for b in data:
            if self.state == "data":
                if b == IAC:
                    self.state = "iac"
                else:
                    text.append(b)
            elif self.state == "iac":
                if b in (WILL, WONT, DO, DONT):
                    self.command, self.state = b, "option"
                elif b == SB:
                    self.sub, self.state = bytearray(), "sb"
                elif b == IAC:
                    text.append(IAC)
                    self.state = "data"
                else:
                    events.append(("command", b))
                    self.state = "data"
            elif self.state == "option":
                events.append(("negotiate", self.command, b))
                self.state = "data"
            elif self.state == "sb":
                if b == IAC:
                    self.state = "sb-iac"
                else:
                    self.sub.append(b)
            elif self.state == "sb-iac":
                if b == SE:
                    events.append(("sub", bytes(self.sub)))
                    self.state = "data"
                else:
                    self.sub.append(b)
                    self.state = "sb"
            if text and self.state != "data":
                events.append(("data", bytes(text)))
                text = bytearray()
        if text:
            events.append(("data", bytes(text)))
        return events


class Session(socketserver.BaseRequestHandler):
    """One connected player."""

    def setup(self):
        self.world = self.server.world
        self.reader = TelnetReader()
        self.pending = bytearray()   # data not yet cut into lines
        self.lines = []
        self.closed = False
        self.name = None
        self.room = "gate"
        self.identified = False
        self.next_key = 42
        self.ttype_answered = False
        self.naws_answered = False

    # --- output ----------------------------------------------------------------

    def send_raw(self, data):
        if self.closed:
            return
        try:
            self.request.sendall(data)
        except OSError:
            self.closed = True

    def send(self, text):
        data = text.replace("\n", "\r\n").encode("latin-1", "replace")
        self.send_raw(data.replace(bytes([IAC]), bytes([IAC, IAC])))

    def prompt(self):
        self.send("* > " if self.room == "field" else "> ")
        self.send_raw(bytes([IAC, GA]))

    def negotiate(self, command, option):
        self.send_raw(bytes([IAC, command, option]))

    # --- input -----------------------------------------------------------------

    def read_more(self):
        try:
            data = self.request.recv(4096)
        except socket.timeout:
            raise
        except OSError:
            data = b""
        if not data:
            self.closed = True
            return
        for event in self.reader.feed(data):
            self.handle_event(event)

    def await_negotiation(self):
        """Gives the client a moment to answer for its terminal, as telnet
        servers do before they start a session; typed-ahead lines wait."""
        deadline = time.monotonic() + 2
        while not (self.ttype_answered and self.naws_answered) and not self.closed:
            left = deadline - time.monotonic()
            if left <= 0:
                break
            self.request.settimeout(left)
            try:
                self.read_more()
            except socket.timeout:
                break
        self.request.settimeout(None)

    def handle_event(self, event):
        kind = event[0]
        if kind == "negotiate":
            command, option = event[1], event[2]
            self.world.log(event="negotiate", command=command, option=option)
            if command == WILL and option == TTYPE:
                self.send_raw(bytes([IAC, SB, TTYPE, SEND, IAC, SE]))
            elif option == TTYPE:
                self.ttype_answered = True
            elif option == NAWS and command == WONT:
                self.naws_answered = True
        elif kind == "sub":
            self.handle_subnegotiation(event[1])
        elif kind == "data":
            self.pending.extend(event[1])
            self.cut_lines()

    def handle_subnegotiation(self, data):
        if len(data) >= 2 and data[0] == TTYPE and data[1] == IS:
            self.ttype_answered = True
            self.world.log(event="ttype", value=data[2:].decode("latin-1"))
        elif len(data) == 5 and data[0] == NAWS:
            self.naws_answered = True
            self.world.log(event="naws", columns=data[1] * 256 + data[2], rows=data[3] * 256 + data[4])

    def cut_lines(self):
        while True:
            if self.pending.startswith(b"~$#E"):
                if not self.take_edit_message():
                    return
                continue
            end = self.pending.find(b"\n")
            cr = self.pending.find(b"\r")
            if cr != -1 and (end == -1 or cr < end):
                end = cr
            if end == -1:
                return
            line = bytes(self.pending[:end])
            rest = self.pending[end + 1:]
            if self.pending[end:end + 1] == b"\r" and rest[:1] in (b"\n", b"\0"):
                rest = rest[1:]
            self.pending = bytearray(rest)
            self.lines.append(line.decode("latin-1"))

    def take_edit_message(self):
        """A message of the remote-editing protocol; False while incomplete."""
        end = self.pending.find(b"\n")
        if end == -1:
            return False
        header = bytes(self.pending[4:end])
        if header == b"I":
            self.identified = True
            self.world.log(event="identify")
            self.pending = self.pending[end + 1:]
            return True
        if header[:1] == b"E" and header[1:].isdigit():
            length = int(header[1:])
            body = self.pending[end + 1:end + 1 + length]
            if len(body) < length:
                return False
            self.pending = self.pending[end + 1 + length:]
            self.edit_answer(bytes(body))
            return True
        # Not ours: an ordinary line after all.
        self.lines.append(self.pending[:end].decode("latin-1"))
        self.pending = self.pending[end + 1:]
        return True

    def edit_answer(self, body):
        key_end = body.find(b"\n")
        kind, key = body[:1].decode(), body[1:key_end].decode()
        text = body[key_end + 1:].replace(bytes([IAC, IAC]), bytes([IAC])).decode("latin-1")
        if kind == "C":
            self.world.log(event="edit-cancel", key=int(key))
            self.send("Note unchanged.\n")
        else:
            self.world.log(event="edit-text", key=int(key), text=text)
            self.world.notes[int(key)] = text
            self.send("Note saved.\n")
        self.prompt()

    def next_line(self):
        while not self.lines and not self.closed:
            self.read_more()
        if self.lines:
            line = self.lines.pop(0)
            return line
        return None

    # --- the game --------------------------------------------------------------

    def finish(self):
        # Close gently: a close with unread input would reset the connection
        # and could throw away the last output before the client reads it.
        try:
            self.request.shutdown(socket.SHUT_WR)
            self.request.settimeout(2)
            while True:
                data = self.request.recv(4096)
                if not data:
                    break
                # Late answers (to the negotiation, to an editing session)
                # are still worth a record; nothing more can be sent.
                self.closed = True
                for event in self.reader.feed(data):
                    self.handle_event(event)
        except OSError:
            pass

    def handle(self):
        self.negotiate(DO, TTYPE)
        self.negotiate(DO, NAWS)
        self.negotiate(WILL, SGA)
        self.await_negotiation()
        self.send(f"{YELLOW}Welcome to the Practice Lands!{RESET}\n")
        if not self.login():
            return
        with self.world.lock:
            self.world.players[self] = self.room
        try:
            self.look()
            self.prompt()
            while True:
                line = self.next_line()
                if line is None:
                    break
                self.world.log(event="line", text=line)
                if not self.command(line.strip()):
                    break
                self.prompt()
        finally:
            with self.world.lock:
                self.world.players.pop(self, None)
            self.world.log(event="disconnect", name=self.name)

    def login(self):
        while True:
            self.send("By what name do you wish to be known? ")
            name = self.next_line()
            if name is None:
                return False
            name = name.strip()
            if name.isalpha():
                self.name = name.capitalize()
                break
            self.send("Names are made of letters only.\n")
        self.world.log(event="login", name=self.name)
        while True:
            self.negotiate(WILL, ECHO)
            self.send("Password: ")
            password = self.next_line()
            self.negotiate(WONT, ECHO)
            self.send("\n")
            if password is None:
                return False
            if password.strip():
                self.world.log(event="password", length=len(password.strip()))
                break
            self.send("Wrong password.\n")
        self.send(f"Welcome, {self.name}.\n")
        return True

    def command(self, line):
        word, _, rest = line.partition(" ")
        word = word.lower()
        if not word:
            return True
        if word in DIRECTIONS or word in DIRECTIONS.values():
            self.walk(DIRECTIONS.get(word, word))
        elif word in ("l", "look"):
            self.look()
        elif word == "say":
            self.say(rest.strip())
        elif word == "edit":
            self.offer_edit(rest.strip() or "My note")
        elif word == "view":
            self.offer_view()
        elif word == "who":
            with self.world.lock:
                names = sorted(p.name for p in self.world.players)
            self.send("Players: " + ", ".join(names) + "\n")
        elif word == "help":
            self.send("Commands: look, say <text>, north, south, east, west, up, down,"
                      " edit [title], view, who, quit\n")
        elif word == "quit":
            self.send("Goodbye.\n")
            return False
        else:
            self.send("Arglebargle, glop-glyf!?!\n")
        return True

    def look(self):
        title, text, exits = ROOMS[self.room]
        self.send(f"{BOLD_CYAN}{title}{RESET}\n{text}\n")
        self.send(f"{GREEN}Exits: {', '.join(exits)}.{RESET}\n")
        for other in self.world.others_in(self.room, self):
            self.send(f"{other.name} is standing here.\n")

    def walk(self, direction):
        exits = ROOMS[self.room][2]
        if direction not in exits:
            self.send("Alas, you cannot go that way...\n")
            return
        self.room = exits[direction]
        with self.world.lock:
            self.world.players[self] = self.room
        self.look()

    def say(self, text):
        if not text:
            self.send("Say what?\n")
            return
        self.send(f"You say '{text}'\n")
        for other in self.world.others_in(self.room, self):
            other.send(f"\n{self.name} says '{text}'\n")
            other.prompt()

    def offer_edit(self, title):
        key = self.next_key
        self.next_key += 1
        text = self.world.notes.get(key, "hello\n")
        body = f"M{key}\n{title}\n{text}".encode("latin-1")
        # The client adds a LF of its own: the count includes it, the body
        # sent omits the text's last one.
        if body.endswith(b"\n"):
            body = body[:-1]
        # The message must start a line: after the prompt, a line end first.
        self.send_raw(b"\r\n~$#EE" + str(len(body) + 1).encode() + b"\n" + body)
        self.world.log(event="edit-offer", key=key, title=title)

    def offer_view(self):
        body = b"The Notice Board\nNo notices today.\nCome back later."
        self.send_raw(b"\r\n~$#EV" + str(len(body) + 1).encode() + b"\n" + body)
        self.world.log(event="view-offer")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description="A small MUD world on a loopback port.")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=4000)
    parser.add_argument("--port-file")
    parser.add_argument("--log")
    parser.add_argument("--once", action="store_true", help="stop after the first client leaves")
    args = parser.parse_args()

    server = Server((args.host, args.port), Session)
    server.world = World(args.log)
    port = server.server_address[1]
    if args.port_file:
        with open(args.port_file + ".tmp", "w", encoding="ascii") as out:
            out.write(f"{port}\n")

        os.replace(args.port_file + ".tmp", args.port_file)
    else:
        print(f"Practice world on {args.host} port {port}", file=sys.stderr)

    if args.once:
        original_finish = Session.finish

        def finish_and_stop(session):
            original_finish(session)
            threading.Thread(target=server.shutdown, daemon=True).start()

        Session.finish = finish_and_stop
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
