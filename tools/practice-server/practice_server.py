#!/usr/bin/env python3
"""A small MUME-like world for trying the client and for its tests.

It listens on a loopback port (and, with --tls-port, on a second one over
TLS) and speaks Telnet. A player logs in, walks a handful of rooms and can
look, say, tell, rest, flee, see a colour chart, ask for a remote-editing
session (edit, view) and quit. Prompts are sent without line ends, followed
by IAC GA; the world turns its own echo on while a password is typed.
Standard library only.

    practice_server.py --port 0 --port-file F [--log EVENTS] [--once]
                       [--plain | --without LIST]
                       [--tls-port N --cert CERT --key KEY [--tls-port-file F]]

--port 0 picks a free port and writes it to the port file. --log appends
one JSON object per line for everything a client did, so that tests can
check what the server received; "event" is one of negotiate (command and
option received), ttype, naws, environ, charset, compress (on; off with the
byte counts), tls, tls-error, gmcp, gmcp-error, sub-overflow, sub-ignored,
identify, login, password, line, edit-offer, edit-text, edit-cancel,
view-offer, disconnect. --once stops the server after its first client
leaves. --tls-port serves the same world over TLS 1.2 or later with the
given certificate and key (port 0 picks a free one, written to
--tls-port-file before the port file is written).

The rooms: the West Gate of Bree (where players start; north the hedge,
east the road), the Great East Road (no way north; south a muddy field,
east the Prancing Pony), the Pony (up a loft, east the map shop). "flee"
always leaves by the room's first exit, so tests know where it ends.

Negotiation. On connecting the world sends, in this order:
    IAC DO TTYPE, IAC DO NAWS, IAC WILL SGA,
    IAC WILL GMCP (201), IAC WILL COMPRESS2 (86), IAC DO CHARSET (42),
    IAC DO NEW-ENVIRON (39), IAC WILL MSSP (70)
and waits up to two seconds for the answers before its welcome. --plain
sends only the first line (the world as it was before it spoke the newer
protocols); --without gmcp,mccp,charset,environ,mssp leaves out some. An
option the client refuses stays off and costs nothing; an option is never
acknowledged when it is already in the state asked for; options the world
does not speak are refused. Answers:
  - WILL TTYPE: IAC SB TTYPE SEND IAC SE once; the answer is logged.
  - WILL NEW-ENVIRON: IAC SB NEW-ENVIRON SEND IAC SE once; the answer is
    logged with its variables.
  - WILL CHARSET (or DO CHARSET): IAC SB CHARSET REQUEST ";UTF-8;ISO-8859-1"
    IAC SE, once. ACCEPTED UTF-8 makes the session UTF-8; anything else
    leaves it Latin-1. A REQUEST from the client is answered with ACCEPTED
    and UTF-8 when it offers it, else ISO-8859-1, else REJECTED; one that
    crosses the world's own unanswered REQUEST is REJECTED.
  - DO COMPRESS2: IAC SB COMPRESS2 IAC SE, then everything is one zlib
    stream (flushed after each write), finished with Z_FINISH at logout or
    on DONT COMPRESS2.
  - DO MSSP: one IAC SB MSSP table (NAME, PLAYERS, UPTIME, CHARSET with
    ASCII, ISO-8859-1 and UTF-8, GMCP, MCCP, SSL when TLS is served ...).

GMCP (IAC SB GMCP "Package.Message[ JSON]" IAC SE). The world listens to
Core.Hello, Core.Supports.Set/Add/Remove (module names compare
case-insensitively) and Core.Ping (answered with Core.Ping); every message
received is logged as {"event": "gmcp", "message": ..., "data": ...}, and
a body that is not JSON as a "gmcp-error", never stopping the world. After
the client announced a module, the world sends:
  - Char:  Char.Vitals {"hp":H,"maxhp":H,"mana":M,"maxmana":M,"mp":V,"maxmp":V}
           at login and after each command (walking costs moves, "rest"
           restores them).
  - Room:  Room.Info {"id":N,"name":T,"area":A,"terrain":K,"exits":{"east":N,...}}
           at login and on each move (exits map direction words to room ids).
  - Event: Event.Moved {"dir":"east","from":N,"to":N} on each move, "flee"
           included; a refused move sends none.
  - Comm.Channel: Comm.Channel.Text {"channel":"say"|"tell","talker":NAME,
           "text":LINE} for every say and tell the player hears or makes.
  - MUME.Client: "edit" sends MUME.Client.Edit {"id":N,"title":T,"text":X}
           instead of the "~$#E" message, "view" sends MUME.Client.View
           {"title":T,"text":X}. The client answers MUME.Client.Write
           {"id":N,"text":X} or MUME.Client.CancelEdit {"id":N}; the world
           replies with the same message name and {"id":N,"result":true},
           or an error text as the result for an id that is not open, and
           MUME.Client.Error {"message":M} for a message it cannot read.
Without MUME.Client, editing and viewing use the "~$#E" messages. A module
announced after login brings the current vitals and room at once.

Character sets: with UTF-8 agreed, the sign shown on connecting, the map
shop east of the inn and everything else are sent as UTF-8 (accented letters, line
drawing, a CJK word); otherwise as Latin-1, line drawing turned into ASCII.
"colours" shows SGR 30-37, 90-97, 40-47, 100-107, 256 colours (38;5;n and
48;5;n), true colour (38;2;r;g;b, 48;2;r;g;b, and the colon form) and the
attributes faint, italic, strikethrough and overline.
"""

import argparse
import json
import os
import socketserver
import ssl
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from connection import PROTOCOLS, Connection  # noqa: E402
from showcase import SHOP_DESCRIPTION, colour_chart, gate_sign  # noqa: E402
from telnet_peer import ECHO, GA, IAC, NAWS, SGA, TTYPE  # noqa: E402

BOLD_CYAN = "\x1b[1;36m"
GREEN = "\x1b[32m"
YELLOW = "\x1b[33m"
RESET = "\x1b[0m"

# key: (id, title, description, exits, area, terrain)
ROOMS = {
    "gate": (1, "The West Gate of Bree",
             "A stout wooden gate stands open in the hedge that rings the town.",
             {"east": "road", "north": "hedge"}, "Bree", "city"),
    "road": (2, "The Great East Road",
             "The road runs east and west between low grassy banks.",
             {"west": "gate", "east": "inn", "south": "field"}, "Bree", "road"),
    "inn": (3, "The Prancing Pony",
            "A warm common room, loud with talk and the smell of ale.",
            {"west": "road", "up": "loft", "east": "shop"}, "Bree", "indoors"),
    "loft": (4, "A Dusty Loft",
             "Sacks of grain lie under the low beams.",
             {"down": "inn"}, "Bree", "indoors"),
    "hedge": (5, "Along the Hedge",
              "The hedge is thick and thorny; a path follows it.",
              {"south": "gate"}, "Bree-land", "brush"),
    "field": (6, "A Muddy Field",
              "Turnips grow in crooked rows.",
              {"north": "road"}, "Bree-land", "field"),
    "shop": (7, "The Map Shop", SHOP_DESCRIPTION,
             {"west": "inn"}, "Bree", "indoors"),
}

DIRECTIONS = {"n": "north", "s": "south", "e": "east", "w": "west", "u": "up", "d": "down"}

# Moves a step costs, by the terrain entered.
MOVE_COST = {"field": 3, "brush": 2}

HELP = ("Commands: look, say <text>, tell <name> <text>, north, south, east, west, up, down,"
        " flee, rest, score, colours, edit [title], view, who, quit\n")


class World:
    """Shared state: who is where, and the event log."""

    def __init__(self, log_path):
        self.lock = threading.Lock()
        self.players = {}  # session -> room
        self.log_path = log_path
        self.notes = {}  # edit key -> text
        self.started = time.time()

    def log(self, **event):
        if not self.log_path:
            return
        with self.lock, open(self.log_path, "a", encoding="utf-8") as out:
            out.write(json.dumps(event) + "\n")

    def others_in(self, room, me):
        with self.lock:
            return [p for p, r in self.players.items() if r == room and p is not me]

    def find(self, name):
        with self.lock:
            return next((p for p in self.players if p.name and p.name.lower() == name.lower()), None)


class Session(Connection, socketserver.BaseRequestHandler):
    """One connected player."""

    def setup(self):
        self.world = self.server.world
        self.pending = bytearray()   # data not yet cut into lines
        self.lines = []
        self.name = None
        self.room = "gate"
        self.playing = False
        self.identified = False
        self.next_key = 42
        self.open_edits = set()      # MUME.Client edit ids not yet answered
        self.vitals = {"hp": 85, "maxhp": 100, "mana": 60, "maxmana": 80, "mp": 110, "maxmp": 120}
        self.open_connection()

    def prompt(self):
        self.send("* > " if self.room == "field" else "> ")
        self.write(bytes([IAC, GA]))

    # --- input -----------------------------------------------------------------

    def lines_arrived(self, data):
        self.pending.extend(data)
        self.cut_lines()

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
            self.lines.append(line.decode(self.encoding, "replace"))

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
        self.lines.append(self.pending[:end].decode(self.encoding, "replace"))
        self.pending = self.pending[end + 1:]
        return True

    def edit_answer(self, body):
        key_end = body.find(b"\n")
        kind, key = body[:1].decode(), body[1:key_end].decode()
        text = body[key_end + 1:].replace(bytes([IAC, IAC]), bytes([IAC])).decode(self.encoding, "replace")
        if not key.isdigit():
            self.world.log(event="edit-error", error="no key")
            return
        if kind == "C":
            self.edit_cancelled(int(key))
        else:
            self.edit_written(int(key), text)
        self.prompt()

    def edit_cancelled(self, key):
        self.world.log(event="edit-cancel", key=key)
        self.send("Note unchanged.\n")

    def edit_written(self, key, text):
        self.world.log(event="edit-text", key=key, text=text)
        self.world.notes[key] = text
        self.send("Note saved.\n")

    def next_line(self):
        while not self.lines and not self.closed:
            self.read_more()
        if self.lines:
            return self.lines.pop(0)
        return None

    # --- GMCP ------------------------------------------------------------------

    def gmcp_modules_changed(self):
        if self.playing:
            self.send_room_info()
            self.send_vitals()

    def gmcp_invalid(self, name):
        if name.lower().startswith("mume.client."):
            self.gmcp("MUME.Client.Error", {"message": f"{name}: the body is not valid JSON"})

    def gmcp_received(self, name, data):
        if name not in ("mume.client.write", "mume.client.canceledit"):
            return
        message = "MUME.Client.Write" if name.endswith("write") else "MUME.Client.CancelEdit"
        key = data.get("id") if isinstance(data, dict) else None
        text = data.get("text") if isinstance(data, dict) else None
        if not isinstance(key, int) or isinstance(key, bool) or (message.endswith("Write") and not isinstance(text, str)):
            wanted = "an id and a text" if message.endswith("Write") else "an id"
            self.gmcp("MUME.Client.Error", {"message": f"{message} needs {wanted}"})
            return
        if key not in self.open_edits:
            self.gmcp(message, {"id": key, "result": f"no edit session {key} is open"})
            return
        self.open_edits.discard(key)
        self.gmcp(message, {"id": key, "result": True})
        if text is None:
            self.edit_cancelled(key)
        else:
            self.edit_written(key, text)
        self.prompt()

    def send_vitals(self):
        if self.gmcp_supported("Char.Vitals"):
            self.gmcp("Char.Vitals", dict(self.vitals))

    def send_room_info(self):
        if self.gmcp_supported("Room.Info"):
            number, title, _, exits, area, terrain = ROOMS[self.room]
            self.gmcp("Room.Info", {"id": number, "name": title, "area": area, "terrain": terrain,
                                    "exits": {d: ROOMS[r][0] for d, r in exits.items()}})

    def channel(self, channel, talker, text):
        if self.gmcp_supported("Comm.Channel.Text"):
            self.gmcp("Comm.Channel.Text", {"channel": channel, "talker": talker, "text": text})

    # --- the game --------------------------------------------------------------

    def finish(self):
        self.close_connection()

    def handle(self):
        if self.closed:
            return
        if self.server.offers:
            self.offer_options()
        else:
            self.offer_plain()
        self.await_negotiation()
        self.send(f"{YELLOW}Welcome to the Practice Lands!{RESET}\n")
        if self.server.offers:
            self.send(gate_sign(self.utf8))
        if not self.login():
            return
        with self.world.lock:
            self.world.players[self] = self.room
        self.playing = True
        try:
            self.send_room_info()
            self.look()
            self.send_vitals()
            self.prompt()
            while True:
                line = self.next_line()
                if line is None:
                    break
                self.world.log(event="line", text=line)
                if not self.command(line.strip()):
                    break
                self.send_vitals()
                self.prompt()
        finally:
            self.playing = False
            with self.world.lock:
                self.world.players.pop(self, None)
            self.world.log(event="disconnect", name=self.name)

    def offer_plain(self):
        self.options.request("him", TTYPE, True)
        self.options.request("him", NAWS, True)
        self.options.request("us", SGA, True)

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
            self.password_mode = True
            self.options.request("us", ECHO, True)
            self.send("Password: ")
            password = self.next_line()
            self.password_mode = False
            self.options.request("us", ECHO, False)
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
        elif word == "tell":
            self.tell(rest.strip())
        elif word == "flee":
            self.flee()
        elif word == "rest":
            self.rest()
        elif word in ("score", "sc"):
            v = self.vitals
            self.send(f"{v['hp']}/{v['maxhp']} hits, {v['mana']}/{v['maxmana']} mana,"
                      f" and {v['mp']}/{v['maxmp']} moves.\n")
        elif word in ("colours", "colors"):
            self.send(colour_chart())
        elif word == "edit":
            self.offer_edit(rest.strip() or "My note")
        elif word == "view":
            self.offer_view()
        elif word == "who":
            with self.world.lock:
                names = sorted(p.name for p in self.world.players)
            self.send("Players: " + ", ".join(names) + "\n")
        elif word == "help":
            self.send(HELP)
        elif word == "quit":
            self.send("Goodbye.\n")
            return False
        else:
            self.send("Arglebargle, glop-glyf!?!\n")
        return True

    def look(self):
        _, title, text, exits, _, _ = ROOMS[self.room]
        self.send(f"{BOLD_CYAN}{title}{RESET}\n{self.localise(text)}\n")
        self.send(f"{GREEN}Exits: {', '.join(exits)}.{RESET}\n")
        for other in self.world.others_in(self.room, self):
            self.send(f"{other.name} is standing here.\n")

    def walk(self, direction):
        exits = ROOMS[self.room][3]
        if direction not in exits:
            self.send("Alas, you cannot go that way...\n")
            return
        self.move(direction)

    def move(self, direction):
        target = ROOMS[self.room][3][direction]
        cost = MOVE_COST.get(ROOMS[target][5], 1)
        if self.vitals["mp"] < cost:
            self.send("You are too exhausted.\n")
            return
        self.vitals["mp"] -= cost
        before, self.room = self.room, target
        with self.world.lock:
            self.world.players[self] = self.room
        if self.gmcp_supported("Event.Moved"):
            self.gmcp("Event.Moved", {"dir": direction, "from": ROOMS[before][0], "to": ROOMS[target][0]})
        self.send_room_info()
        self.look()

    def flee(self):
        # Always the first exit, so that tests know where a flight ends.
        direction = next(iter(ROOMS[self.room][3]))
        self.send("You flee head over heels.\n")
        self.move(direction)

    def rest(self):
        v = self.vitals
        v["hp"] = min(v["maxhp"], v["hp"] + 10)
        v["mana"] = min(v["maxmana"], v["mana"] + 10)
        v["mp"] = min(v["maxmp"], v["mp"] + 30)
        self.send("You rest a while and feel refreshed.\n")

    def say(self, text):
        if not text:
            self.send("Say what?\n")
            return
        self.send(f"You say '{text}'\n")
        self.channel("say", self.name, f"You say '{text}'")
        for other in self.world.others_in(self.room, self):
            other.post(lambda other=other: other.hear("say", self.name, f"{self.name} says '{text}'"))

    def tell(self, rest):
        name, _, text = rest.partition(" ")
        other = self.world.find(name) if name else None
        if not other or not text.strip():
            self.send("Tell whom what?\n" if not other else "Tell them what?\n")
            return
        self.send(f"You tell {other.name} '{text.strip()}'\n")
        self.channel("tell", self.name, f"You tell {other.name} '{text.strip()}'")
        line = f"{self.name} tells you '{text.strip()}'"
        other.post(lambda: other.hear("tell", self.name, line))

    def hear(self, channel, talker, line):
        """Runs on the hearer's thread."""
        self.channel(channel, talker, line)
        self.send(f"\n{line}\n")
        self.prompt()

    def offer_edit(self, title):
        key = self.next_key
        self.next_key += 1
        text = self.world.notes.get(key, "hello\n")
        if self.gmcp_supported("MUME.Client.Edit"):
            self.open_edits.add(key)
            self.gmcp("MUME.Client.Edit", {"id": key, "title": title, "text": text})
            self.world.log(event="edit-offer", key=key, title=title)
            return
        body = f"M{key}\n{title}\n{text}".encode(self.encoding, "replace")
        # The client adds a LF of its own: the count includes it, the body
        # sent omits the text's last one.
        if body.endswith(b"\n"):
            body = body[:-1]
        # The message must start a line: after the prompt, a line end first.
        self.write(b"\r\n~$#EE" + str(len(body) + 1).encode() + b"\n" + body)
        self.world.log(event="edit-offer", key=key, title=title)

    def offer_view(self):
        title, text = "The Notice Board", "No notices today.\nCome back later.\n"
        if self.gmcp_supported("MUME.Client.View"):
            self.gmcp("MUME.Client.View", {"title": title, "text": text})
        else:
            body = f"{title}\n{text}".encode(self.encoding, "replace")[:-1]
            self.write(b"\r\n~$#EV" + str(len(body) + 1).encode() + b"\n" + body)
        self.world.log(event="view-offer")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True
    tls_context = None
    tls_port = None
    offers = frozenset(PROTOCOLS)

    def get_request(self):
        sock, address = super().get_request()
        if self.tls_context:
            # The handshake happens on the player's thread, not here.
            sock = self.tls_context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        return sock, address


def write_port_file(path, port):
    with open(path + ".tmp", "w", encoding="ascii") as out:
        out.write(f"{port}\n")
    os.replace(path + ".tmp", path)


def main():
    parser = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter,
        epilog="In the world: " + HELP.removeprefix("Commands: ").strip() + ".")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=4000)
    parser.add_argument("--port-file", help="write the port here once the world listens")
    parser.add_argument("--log", help="append one JSON object per line for what clients do")
    parser.add_argument("--once", action="store_true", help="stop after the first client leaves")
    parser.add_argument("--plain", action="store_true",
                        help="offer only TTYPE, NAWS and SGA, as the world did before GMCP,"
                             " MCCP2, CHARSET, NEW-ENVIRON and MSSP")
    parser.add_argument("--without", default="", metavar="LIST",
                        help="leave out some of: " + ",".join(PROTOCOLS))
    parser.add_argument("--tls-port", type=int, help="also serve the world over TLS on this port (0: a free one)")
    parser.add_argument("--tls-port-file", help="write the TLS port here")
    parser.add_argument("--cert", help="certificate (PEM) for --tls-port")
    parser.add_argument("--key", help="private key (PEM) for --tls-port")
    args = parser.parse_args()

    left_out = {p.strip() for p in args.without.split(",") if p.strip()}
    if left_out - set(PROTOCOLS):
        parser.error("--without takes " + ",".join(PROTOCOLS))
    offers = frozenset() if args.plain else frozenset(PROTOCOLS) - left_out
    if args.tls_port is not None and not (args.cert and args.key):
        parser.error("--tls-port needs --cert and --key")

    world = World(args.log)
    servers = []
    plain = Server((args.host, args.port), Session)
    servers.append(plain)
    if args.tls_port is not None:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(args.cert, args.key)
        secure = Server((args.host, args.tls_port), Session)
        secure.tls_context = context
        servers.append(secure)
    tls_port = servers[1].server_address[1] if len(servers) > 1 else None
    for server in servers:
        server.world, server.offers, server.tls_port = world, offers, tls_port

    # The TLS port first: the plain port file tells a waiting test that all is ready.
    if tls_port is not None and args.tls_port_file:
        write_port_file(args.tls_port_file, tls_port)
    port = plain.server_address[1]
    if args.port_file:
        write_port_file(args.port_file, port)
    else:
        where = f"Practice world on {args.host} port {port}"
        print(where + (f", TLS port {tls_port}" if tls_port else ""), file=sys.stderr)

    stop = threading.Event()
    if args.once:
        original_finish = Session.finish

        def finish_and_stop(session):
            original_finish(session)
            stop.set()

        Session.finish = finish_and_stop
    threads = [threading.Thread(target=s.serve_forever, daemon=True) for s in servers]
    for thread in threads:
        thread.start()
    try:
        while not stop.wait(0.5):
            pass
    except KeyboardInterrupt:
        pass
    finally:
        for server in servers:
            server.shutdown()
            server.server_close()


if __name__ == "__main__":
    main()
