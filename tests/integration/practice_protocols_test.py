"""The practice world's protocols, seen from a client on loopback: the
negotiation it offers and how it answers, the MCCP2 stream, the character
set, GMCP and MUME.Client editing, and TLS. The client's own tests rely on
the world behaving as these cases say.

    practice_protocols_test.py PRACTICE_SERVER [unittest arguments]

The Telnet reader below is the test's own, so that a fault in the world's
framing is not hidden by sharing its code.
"""

import json
import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

WORLD = None  # path of practice_server.py, from the command line

IAC, DONT, DO, WONT, WILL, SB, GA, SE = 255, 254, 253, 252, 251, 250, 249, 240
ECHO, SGA, TTYPE, NAWS, NEW_ENVIRON, CHARSET, MSSP, COMPRESS2, GMCP = 1, 3, 24, 31, 39, 42, 70, 86, 201
FULL_OFFER = bytes([IAC, DO, TTYPE, IAC, DO, NAWS, IAC, WILL, SGA, IAC, WILL, GMCP, IAC, WILL, COMPRESS2,
                    IAC, DO, CHARSET, IAC, DO, NEW_ENVIRON, IAC, WILL, MSSP])
PLAIN_OFFER = FULL_OFFER[:9]
EVERYTHING = {TTYPE, NAWS, SGA, GMCP, COMPRESS2, CHARSET, NEW_ENVIRON, MSSP}
MODULES = ["Core 1", "Char 1", "Room 1", "Comm.Channel 1", "Event 1", "MUME.Client 1"]


class WorldProcess:
    """practice_server.py on free ports, with its log in a scratch directory."""

    def __init__(self, *options):
        self.dir = tempfile.mkdtemp(prefix="practice-protocols-")
        self.log_path = os.path.join(self.dir, "world.log")
        port_file = os.path.join(self.dir, "port")
        with open(os.path.join(self.dir, "world.err"), "w") as err:
            self.process = subprocess.Popen([sys.executable, WORLD, "--port", "0", "--port-file", port_file,
                                             "--log", self.log_path, *options], stderr=err)
        self.port = int(wait_for_file(port_file))

    def events(self):
        if not os.path.exists(self.log_path):
            return []
        with open(self.log_path, encoding="utf-8") as log:
            return [json.loads(line) for line in log]

    def wait_for_event(self, predicate, timeout=5):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = [e for e in self.events() if predicate(e)]
            if found:
                return found
            time.sleep(0.02)
        return []

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=5)
        shutil.rmtree(self.dir, ignore_errors=True)


def wait_for_file(path, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if os.path.exists(path) and os.path.getsize(path) > 0:
            with open(path) as text:
                return text.read().strip()
        time.sleep(0.02)
    raise AssertionError(f"the world did not write {path}")


class Player:
    """A scripted Telnet client. agree: the options it accepts; charset: the
    name it accepts from a CHARSET REQUEST (None: REJECTED)."""

    def __init__(self, port, agree=EVERYTHING, charset="UTF-8", tls=None, modules=MODULES):
        sock = socket.create_connection(("127.0.0.1", port), timeout=5)
        # A bare end of the connection, without TLS's close alert, is an error.
        self.sock = tls.wrap_socket(sock, server_hostname="localhost", suppress_ragged_eofs=False) if tls else sock
        self.agree, self.charset, self.modules = agree, charset, modules
        self.wire = bytearray()        # everything received, compressed or not
        self.plain = bytearray()       # the Telnet stream, inflated
        self.text = bytearray()        # data bytes only
        self.commands = []             # (command, option) received
        self.subs = []                 # subnegotiation bodies received
        self.gmcp = []                 # (message, data) received
        self.inflate = None
        self.stream_ended = False
        self.closed = False
        self.state, self.pending = "data", bytearray()
        self.prompts = 0               # IAC GA received

    # --- receiving --------------------------------------------------------------

    def pump(self, until=None, timeout=5):
        """Reads until until() holds, the world closes, or the time is up."""
        deadline = time.monotonic() + timeout
        while not self.closed and not (until and until()):
            left = deadline - time.monotonic()
            if left <= 0:
                break
            self.sock.settimeout(left)
            try:
                data = self.sock.recv(65536)
            except socket.timeout:
                break
            if not data:
                self.closed = True
                break
            self.wire += data
            self.receive(data)
        return until() if until else None

    def receive(self, data):
        while data:
            if self.inflate:
                inflated = self.inflate.decompress(data)
                data = b""
                if self.inflate.eof:
                    # What follows the end of the zlib stream is plain again.
                    data, self.inflate, self.stream_ended = self.inflate.unused_data, None, True
                self.parse(inflated)
            else:
                data = self.parse(data)

    def parse(self, data):
        """Reads Telnet; returns what follows IAC SB COMPRESS2 IAC SE, which
        is compressed."""
        for i, b in enumerate(data):
            self.plain.append(b)
            if self.state == "data":
                if b == IAC:
                    self.state = "iac"
                else:
                    self.text.append(b)
            elif self.state == "iac":
                self.state = "data"
                if b in (WILL, WONT, DO, DONT):
                    self.state = b
                elif b == SB:
                    self.state, self.pending = "sb", bytearray()
                elif b == IAC:
                    self.text.append(IAC)
                elif b == GA:
                    self.prompts += 1
            elif self.state in (WILL, WONT, DO, DONT):
                self.negotiated(self.state, b)
                self.state = "data"
            elif self.state == "sb":
                if b == IAC:
                    self.state = "sb-iac"
                else:
                    self.pending.append(b)
            elif self.state == "sb-iac":
                if b == SE:
                    self.state = "data"
                    if self.subnegotiated(bytes(self.pending)):
                        self.inflate = zlib.decompressobj()
                        return data[i + 1:]
                else:
                    self.pending.append(b)
                    self.state = "sb"
        return b""

    def negotiated(self, command, option):
        self.commands.append((command, option))
        if command in (WILL, DO) and option in self.agree:
            self.send(bytes([IAC, DO if command == WILL else WILL, option]))
            if command == DO and option == NAWS:
                self.send(bytes([IAC, SB, NAWS, 0, 100, 0, 30, IAC, SE]))
            if option == GMCP:
                self.send_gmcp("Core.Hello", {"client": "test", "version": "1"})
                if self.modules is not None:
                    self.send_gmcp("Core.Supports.Set", self.modules)
        elif command in (WILL, DO):
            self.send(bytes([IAC, DONT if command == WILL else WONT, option]))

    def subnegotiated(self, body):
        """True when compression starts after this subnegotiation."""
        self.subs.append(body)
        option = body[0]
        if option == COMPRESS2:
            return True
        if option == TTYPE and body[1:] == b"\x01":
            self.send(bytes([IAC, SB, TTYPE, 0]) + b"TESTTERM" + bytes([IAC, SE]))
        elif option == NEW_ENVIRON and body[1:2] == b"\x01":
            self.send(bytes([IAC, SB, NEW_ENVIRON, 0, 0]) + b"USER" + bytes([1]) + b"tester" + bytes([IAC, SE]))
        elif option == CHARSET and body[1:2] == b"\x01":
            if self.charset:
                self.send(bytes([IAC, SB, CHARSET, 2]) + self.charset.encode() + bytes([IAC, SE]))
            else:
                self.send(bytes([IAC, SB, CHARSET, 3, IAC, SE]))
        elif option == GMCP:
            name, _, payload = body[1:].decode("utf-8").partition(" ")
            self.gmcp.append((name, json.loads(payload) if payload else None))
        return False

    # --- sending ----------------------------------------------------------------

    def send(self, data):
        self.sock.sendall(data)

    def send_gmcp(self, message, data=None, raw=None):
        payload = raw if raw is not None else (message + ("" if data is None else " " + json.dumps(data))).encode()
        self.send(bytes([IAC, SB, GMCP]) + payload.replace(b"\xff", b"\xff\xff") + bytes([IAC, SE]))

    def line(self, text):
        self.send(text.encode("utf-8") + b"\r\n")

    def run(self, text):
        """Types a line and waits for the prompt after its answer: by then
        everything the command sent has arrived."""
        prompts = self.prompts
        self.line(text)
        assert self.pump(lambda: self.prompts > prompts), bytes(self.text[-300:])

    def since(self, mark):
        """The GMCP messages received after the first mark ones."""
        return self.gmcp[mark:]

    def sees(self, text, timeout=5):
        needle = text.encode("utf-8") if isinstance(text, str) else text
        return self.pump(lambda: needle in self.text, timeout)

    def got_gmcp(self, message, timeout=5, after=0):
        """The bodies of message received after the first `after` messages."""
        self.pump(lambda: any(m == message for m, _ in self.gmcp[after:]), timeout)
        return [d for m, d in self.gmcp[after:] if m == message]

    def log_in(self, name="tester"):
        assert self.sees("By what name"), bytes(self.text)
        self.line(name)
        assert self.sees("Password: ")
        self.line("secret")
        assert self.sees("> "), bytes(self.text)

    def close(self):
        self.sock.close()


class WorldTest(unittest.TestCase):
    options = ()

    @classmethod
    def setUpClass(cls):
        cls.world = WorldProcess(*cls.options)

    @classmethod
    def tearDownClass(cls):
        cls.world.stop()

    def player(self, **kwargs):
        p = Player(self.world.port, **kwargs)
        self.addCleanup(p.close)
        return p


def offers(sequence):
    """The (command, option) pairs of a run of negotiations."""
    return [(sequence[i + 1], sequence[i + 2]) for i in range(0, len(sequence), 3)]


def to_the_shop(player):
    """Walks from the gate to the map shop; returns what the shop showed."""
    mark = len(player.text)
    for step in ("east", "east", "east"):
        player.run(step)
    assert b"The Map Shop" in player.text[mark:], bytes(player.text[mark:])
    return bytes(player.text[mark:])


class Negotiation(WorldTest):
    def test_offers_in_order_then_acknowledges_nothing_twice(self):
        p = self.player()
        p.log_in()
        self.assertEqual(bytes(p.wire[:len(FULL_OFFER)]), FULL_OFFER)
        # Asked again for what is already on: no second acknowledgement.
        before = len(p.commands)
        p.send(bytes([IAC, DO, GMCP, IAC, DO, SGA, IAC, WILL, TTYPE, IAC, WILL, NAWS, IAC, DO, COMPRESS2]))
        p.run("look")
        self.assertEqual(p.commands[before:], [])
        self.assertEqual([s for s in p.subs if s[0] == COMPRESS2], [bytes([COMPRESS2])])
        self.assertEqual([s for s in p.subs if s[0] == TTYPE], [bytes([TTYPE, 1])])
        self.assertEqual([s for s in p.subs if s[0] == CHARSET], [bytes([CHARSET, 1]) + b";UTF-8;ISO-8859-1"])
        self.assertEqual([s for s in p.subs if s[0] == NEW_ENVIRON], [bytes([NEW_ENVIRON, 1])])
        mssp = [s for s in p.subs if s[0] == MSSP]
        self.assertEqual(len(mssp), 1)
        self.assertIn(b"\x01CHARSET\x02ASCII\x02ISO-8859-1\x02UTF-8\x01", mssp[0])
        logged = {e["event"]: e for e in self.world.events()}
        self.assertEqual(logged["ttype"]["value"], "TESTTERM")
        self.assertEqual(logged["environ"]["variables"], {"USER": "tester"})

    def test_a_client_refusing_everything_gets_a_plain_latin1_world(self):
        p = self.player(agree=set())
        p.log_in()
        p.run("look")
        # The refusals end it: no answer to them, no subnegotiation, no GMCP.
        self.assertEqual(bytes(p.wire[:len(FULL_OFFER)]), FULL_OFFER)
        self.assertEqual([c for c in p.commands if c[1] != ECHO], offers(FULL_OFFER))
        self.assertEqual(p.subs, [])
        self.assertIsNone(p.inflate)
        self.assertIn("Café".encode("latin-1"), p.text)
        self.assertIn(b"Text: ISO-8859-1", p.text)

    def test_unknown_and_already_off_options(self):
        cases = [  # what the client sends, what the world answers
            (bytes([IAC, WILL, 99]), [(DONT, 99)]),
            (bytes([IAC, DO, 99]), [(WONT, 99)]),
            (bytes([IAC, DO, ECHO]), [(WONT, ECHO)]),  # the world echoes passwords only
            (bytes([IAC, DONT, 99]), []),
            (bytes([IAC, WONT, 98]), []),
            (bytes([IAC, DONT, ECHO]), []),
        ]
        p = self.player()
        p.log_in()
        for sent, answer in cases:
            with self.subTest(sent=sent):
                before = len(p.commands)
                p.send(sent)
                p.run("score")
                self.assertEqual(p.commands[before:], answer)


class PlainWorld(WorldTest):
    options = ("--plain",)

    def test_offers_only_what_the_world_always_offered(self):
        p = self.player()
        p.log_in()
        p.line("quit")
        p.pump()
        self.assertTrue(p.closed)
        # The first answer is the terminal type's, as before.
        self.assertEqual(bytes(p.wire[:len(PLAIN_OFFER) + 4]), PLAIN_OFFER + bytes([IAC, SB, TTYPE, 1]))
        self.assertEqual({o for _, o in p.commands}, {TTYPE, NAWS, SGA, ECHO})
        self.assertEqual(p.gmcp, [])
        self.assertNotIn(b"\xe2", p.wire)  # no UTF-8 sign


class Compression(WorldTest):
    def test_everything_after_the_start_is_one_zlib_stream_ended_at_logout(self):
        p = self.player()
        p.log_in()
        start = bytes(p.wire).find(bytes([IAC, SB, COMPRESS2, IAC, SE]))
        self.assertGreater(start, 0)
        self.assertIsNotNone(p.inflate)
        p.run("colours")
        self.assertIn(b"(38;2;r;g;b)", p.text)
        p.line("quit")
        p.pump()
        self.assertTrue(p.closed)
        self.assertTrue(p.stream_ended, "the zlib stream is finished before the close")
        self.assertTrue(p.text.endswith(b"Goodbye.\r\n"))
        # The stream alone, inflated in one piece, ends exactly at the close.
        whole = zlib.decompressobj()
        inflated = whole.decompress(bytes(p.wire[start + 5:]))
        self.assertTrue(whole.eof)
        self.assertEqual(whole.unused_data, b"")
        self.assertIn(b"Welcome, Tester.", inflated)
        self.assertLess(len(p.wire) - start, len(inflated))
        off = self.world.wait_for_event(lambda e: e.get("event") == "compress" and e.get("state") == "off")
        self.assertTrue(off and off[-1]["bytes_in"] > off[-1]["bytes_out"], off)

    def test_dont_ends_the_stream_and_the_refusal_follows_it_uncompressed(self):
        p = self.player()
        p.log_in()
        p.send(bytes([IAC, DONT, COMPRESS2]))
        self.assertTrue(p.pump(lambda: (WONT, COMPRESS2) in p.commands))
        self.assertTrue(p.stream_ended)
        self.assertTrue(bytes(p.wire).endswith(bytes([IAC, WONT, COMPRESS2])), bytes(p.wire[-20:]))
        p.run("look")
        self.assertIn(b"A stout wooden gate", bytes(p.wire[-400:]))


class Charset(WorldTest):
    def test_the_agreed_set_decides_the_bytes(self):
        cases = [  # accepted name, byte strings that must appear, ones that must not
            ("UTF-8", "Café 地図 ✓ ┌ Text:·UTF-8".encode("utf-8").split(b" "), ["Café".encode("latin-1")]),
            ("ISO-8859-1", ["Café".encode("latin-1"), b"+---", "«chizu»".encode("latin-1")], [b"\xe2", b"\xe5"]),
            (None, ["Café".encode("latin-1"), b"Text: ISO-8859-1"], [b"\xe2"]),
        ]
        for accepted, present, absent in cases:
            with self.subTest(accepted=accepted):
                p = self.player(charset=accepted)
                p.log_in()
                to_the_shop(p)
                for piece in present:
                    self.assertIn(piece.replace("·".encode(), b" "), p.text)
                for piece in absent:
                    self.assertNotIn(piece, p.text)

    def test_a_request_from_the_client_is_answered(self):
        cases = [  # the client's REQUEST body, the world's answer
            (b";KOI8-R;ISO-8859-1;UTF-8", bytes([CHARSET, 2]) + b"UTF-8"),
            (b" iso-8859-1 koi8-r", bytes([CHARSET, 2]) + b"iso-8859-1"),
            (b";KOI8-R", bytes([CHARSET, 3])),
        ]
        for request, answer in cases:
            with self.subTest(request=request):
                p = self.player(charset=None)  # rejects the world's own request first
                self.assertTrue(p.pump(lambda: any(s[:2] == bytes([CHARSET, 1]) for s in p.subs)))
                p.send(bytes([IAC, SB, CHARSET, 1]) + request + bytes([IAC, SE]))
                self.assertTrue(p.pump(lambda: len([s for s in p.subs if s[0] == CHARSET]) == 2), p.subs)
                self.assertEqual([s for s in p.subs if s[0] == CHARSET][1], answer)
                p.log_in()
                self.assertEqual("地図".encode() in to_the_shop(p), answer.endswith(b"UTF-8"))


class Gmcp(WorldTest):
    def test_vitals_room_and_movement(self):
        p = self.player()
        p.log_in()
        self.assertEqual([d for m, d in p.gmcp if m == "Room.Info"],
                         [{"id": 1, "name": "The West Gate of Bree", "area": "Bree", "terrain": "city",
                           "exits": {"east": 2, "north": 5}}])
        vitals = [d for m, d in p.gmcp if m == "Char.Vitals"][-1]
        self.assertEqual(set(vitals), {"hp", "maxhp", "mana", "maxmana", "mp", "maxmp"})
        self.assertTrue(all(isinstance(v, int) and v >= 0 for v in vitals.values()), vitals)

        cases = [  # command, the messages it brings
            ("east", [("Event.Moved", {"dir": "east", "from": 1, "to": 2}),
                      ("Room.Info", {"id": 2, "name": "The Great East Road", "area": "Bree", "terrain": "road",
                                     "exits": {"west": 1, "east": 3, "south": 6}}),
                      ("Char.Vitals", dict(vitals, mp=vitals["mp"] - 1))]),
            ("north", [("Char.Vitals", dict(vitals, mp=vitals["mp"] - 1))]),  # refused: no movement
            ("flee", [("Event.Moved", {"dir": "west", "from": 2, "to": 1}), "Room.Info", "Char.Vitals"]),
            ("rest", [("Char.Vitals", dict(vitals, hp=min(vitals["maxhp"], vitals["hp"] + 10),
                                           mana=min(vitals["maxmana"], vitals["mana"] + 10),
                                           mp=min(vitals["maxmp"], vitals["mp"] + 28)))]),
        ]
        for command, expected in cases:
            with self.subTest(command=command):
                mark = len(p.gmcp)
                p.run(command)
                got = p.since(mark)
                self.assertEqual([m for m, _ in got], [e if isinstance(e, str) else e[0] for e in expected])
                for (_, data), wanted in zip(got, expected):
                    if not isinstance(wanted, str):
                        self.assertEqual(data, wanted[1])

    def test_says_and_tells_reach_the_channel(self):
        frodo, sam = self.player(), self.player()
        frodo.log_in("frodo")
        sam.log_in("sam")
        frodo.run("say hello")
        self.assertIn(("Comm.Channel.Text", {"channel": "say", "talker": "Frodo", "text": "You say 'hello'"}),
                      frodo.gmcp)
        self.assertTrue(sam.sees("Frodo says 'hello'"))
        self.assertIn(("Comm.Channel.Text", {"channel": "say", "talker": "Frodo", "text": "Frodo says 'hello'"}),
                      sam.gmcp)
        sam.run("tell frodo psst")
        self.assertTrue(frodo.sees("Sam tells you 'psst'"))
        self.assertIn(("Comm.Channel.Text", {"channel": "tell", "talker": "Sam", "text": "Sam tells you 'psst'"}),
                      frodo.gmcp)

    def test_only_announced_modules_are_sent(self):
        cases = [  # modules announced, messages after "east"
            (None, []),
            (["Char 1"], ["Char.Vitals"]),
            (["room 1", "EVENT 1"], ["Event.Moved", "Room.Info"]),
            (["Comm 1"], []),
        ]
        for modules, expected in cases:
            with self.subTest(modules=modules):
                p = self.player(modules=modules)
                p.log_in()
                mark = len(p.gmcp)
                p.run("east")
                self.assertEqual([m for m, _ in p.since(mark)], expected)

    def test_modules_announced_late_bring_the_current_state(self):
        p = self.player(modules=None)
        p.log_in()
        self.assertEqual(p.gmcp, [])
        # One byte per write: the world's reader keeps its place between reads.
        for byte in bytes([IAC, SB, GMCP]) + b'Core.Supports.Add ["Room 1"]' + bytes([IAC, SE]):
            p.send(bytes([byte]))
            time.sleep(0.002)
        p.send_gmcp("Core.Ping")
        p.run("score")
        self.assertEqual([m for m, _ in p.gmcp], ["Room.Info", "Core.Ping"])
        self.assertEqual(p.gmcp[0][1]["id"], 1)
        hello = self.world.wait_for_event(lambda e: e.get("message") == "Core.Hello")
        self.assertEqual(hello[-1]["data"], {"client": "test", "version": "1"})


class MumeClient(WorldTest):
    def test_edit_write_and_cancel(self):
        p = self.player()
        p.log_in()
        mark = len(p.gmcp)
        p.run("edit Plans")
        edit = [d for m, d in p.since(mark) if m == "MUME.Client.Edit"]
        self.assertEqual(len(edit), 1, p.gmcp)
        key = edit[0]["id"]
        self.assertEqual(edit[0], {"id": key, "title": "Plans", "text": "hello\n"})
        self.assertNotIn(b"~$#E", p.text)

        cases = [  # what the client answers, the world's reply, what the world logs, text shown
            (("MUME.Client.Write", {"id": key, "text": "Élan vital ✓\n"}),
             ("MUME.Client.Write", {"id": key, "result": True}),
             {"event": "edit-text", "key": key, "text": "Élan vital ✓\n"}, b"Note saved."),
            # The session is over: a second answer is an error, not a second save.
            (("MUME.Client.Write", {"id": key, "text": "again"}),
             ("MUME.Client.Write", {"id": key, "result": f"no edit session {key} is open"}), None, None),
            (("MUME.Client.CancelEdit", {"id": key}),
             ("MUME.Client.CancelEdit", {"id": key, "result": f"no edit session {key} is open"}), None, None),
        ]
        for (message, data), reply, logged, shown in cases:
            with self.subTest(answer=data):
                mark, text_mark = len(p.gmcp), len(p.text)
                p.send_gmcp(message, data)
                p.run("score")
                self.assertEqual(p.since(mark)[0], reply)
                self.assertEqual(shown is not None and shown in p.text[text_mark:], shown is not None)
                if logged:
                    self.assertTrue(self.world.wait_for_event(lambda e: e == logged))

        mark = len(p.gmcp)
        p.run("edit")
        second = [d for m, d in p.since(mark) if m == "MUME.Client.Edit"][0]["id"]
        self.assertNotEqual(second, key)
        mark = len(p.gmcp)
        p.send_gmcp("MUME.Client.CancelEdit", {"id": second})
        self.assertTrue(p.sees("Note unchanged."))
        self.assertEqual(p.since(mark)[0], ("MUME.Client.CancelEdit", {"id": second, "result": True}))
        self.assertTrue(self.world.wait_for_event(lambda e: e == {"event": "edit-cancel", "key": second}))

    def test_view(self):
        p = self.player()
        p.log_in()
        mark = len(p.gmcp)
        p.run("view")
        self.assertEqual(p.since(mark)[0], ("MUME.Client.View", {"title": "The Notice Board",
                                                                 "text": "No notices today.\nCome back later.\n"}))

    def test_without_the_module_editing_uses_the_text_protocol(self):
        p = self.player(modules=["Char 1"])
        p.log_in()
        p.run("edit")
        self.assertIn(b"\r\n~$#EE", p.text)
        self.assertEqual([m for m, _ in p.gmcp if m.startswith("MUME")], [])

    def test_bad_input_is_answered_and_the_world_goes_on(self):
        cases = [  # raw GMCP payload, the MUME.Client.Error message (None: only the log hears of it)
            (b'MUME.Client.Write {"id": 42, "text": ', "MUME.Client.Write: the body is not valid JSON"),
            (b'MUME.Client.Write {"text": "x"}', "MUME.Client.Write needs an id and a text"),
            (b'MUME.Client.Write {"id": true, "text": "x"}', "MUME.Client.Write needs an id and a text"),
            (b"MUME.Client.CancelEdit [1]", "MUME.Client.CancelEdit needs an id"),
            (b'Core.Supports.Set {"not": "a list"}', None),
            (b"Core.Supports.Set [1, 2]", None),
            (b"Core.Hello \xff\xfe", None),
            (b"Char.Vitals nonsense", None),
            (b"", None),
        ]
        p = self.player()
        p.log_in()
        for payload, error in cases:
            with self.subTest(payload=payload):
                mark = len(p.gmcp)
                p.send_gmcp(None, raw=payload)
                p.run("score")
                errors = [d["message"] for m, d in p.since(mark) if m == "MUME.Client.Error"]
                self.assertEqual(errors, [error] if error else [])
        # The module list survived the bad ones; an over-long subnegotiation
        # is dropped whole, and the world still answers.
        p.send(bytes([IAC, SB, GMCP]) + b"MUME.Client.Write " + b"x" * (1 << 20) + bytes([IAC, SE]))
        mark = len(p.gmcp)
        p.run("look")
        self.assertIn("Char.Vitals", [m for m, _ in p.since(mark)])
        self.assertTrue(self.world.wait_for_event(lambda e: e.get("event") == "sub-overflow"))
        self.assertEqual(self.world.process.poll(), None)


@unittest.skipUnless(shutil.which("openssl"), "openssl makes the test certificate")
class Tls(unittest.TestCase):
    def test_the_same_world_over_tls(self):
        scratch = tempfile.mkdtemp(prefix="practice-tls-")
        self.addCleanup(shutil.rmtree, scratch, True)
        cert, key = os.path.join(scratch, "cert.pem"), os.path.join(scratch, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                        "-days", "1", "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost"],
                       check=True, capture_output=True)
        tls_port_file = os.path.join(scratch, "tls-port")
        world = WorldProcess("--tls-port", "0", "--tls-port-file", tls_port_file, "--cert", cert, "--key", key)
        self.addCleanup(world.stop)
        p = Player(int(wait_for_file(tls_port_file)), tls=ssl.create_default_context(cafile=cert))
        self.addCleanup(p.close)
        p.log_in()
        self.assertEqual(bytes(p.wire[:len(FULL_OFFER)]), FULL_OFFER)
        self.assertIsNotNone(p.inflate, "compression runs inside TLS")
        self.assertTrue([m for m, _ in p.gmcp if m == "Room.Info"])
        p.line("quit")
        p.pump()  # a bare close without TLS's close alert would raise here
        self.assertTrue(p.closed and p.stream_ended)
        self.assertTrue(p.text.endswith(b"Goodbye.\r\n"))
        tls = world.wait_for_event(lambda e: e.get("event") == "tls")
        self.assertTrue(tls and tls[0]["version"] in ("TLSv1.2", "TLSv1.3"), tls)
        # The plain port serves the same world beside it.
        plain = Player(world.port)
        self.addCleanup(plain.close)
        plain.log_in("other")
        self.assertEqual(len(world.wait_for_event(lambda e: e.get("event") == "login")), 2)


if __name__ == "__main__":
    WORLD = sys.argv.pop(1)
    unittest.main()
