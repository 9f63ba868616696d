"""One player's connection to the practice world: Telnet options and their
subnegotiations (TTYPE, NAWS, NEW-ENVIRON, CHARSET, MSSP), MCCP2
compression, GMCP framing, TLS, and the posting of work from other players'
threads.

Only the player's own thread touches the socket, the compressor and the
TLS state; another player's thread hands its output over with post(), so
compressed and encrypted streams are never written from two threads.

Standard library only; imported by practice_server.py.
"""

import json
import select
import socket
import ssl
import threading
import time
import zlib

from showcase import for_latin1
from telnet_peer import (CHARSET, COMPRESS2, DO, ECHO, GMCP, IAC, INFO, IS, MSSP, NAWS, NEW_ENVIRON, SB, SE,
                         SEND, SGA, TTYPE, WILL, Options, TelnetReader)

# CHARSET subnegotiation codes (RFC 2066).
CS_REQUEST, CS_ACCEPTED, CS_REJECTED = 1, 2, 3
# NEW-ENVIRON codes (RFC 1572).
ENV_VAR, ENV_VALUE, ENV_ESC, ENV_USERVAR = 0, 1, 2, 3
# MSSP codes.
MSSP_VAR, MSSP_VAL = 1, 2

# The character sets the world offers, in its order of preference.
CHARSET_OFFER = ("UTF-8", "ISO-8859-1")
_ENCODINGS = {"UTF-8": "utf-8", "UTF8": "utf-8",
              "ISO-8859-1": "latin-1", "ISO_8859-1": "latin-1", "ISO8859-1": "latin-1",
              "LATIN1": "latin-1", "LATIN-1": "latin-1", "ISO-8859-1:1987": "latin-1"}

# The protocols --without can leave out; --plain leaves out all of them.
PROTOCOLS = ("gmcp", "mccp", "charset", "environ", "mssp")

# How long the world waits at the start for the client's answers.
NEGOTIATION_WAIT = 2.0


def quote_iac(data):
    return data.replace(bytes([IAC]), bytes([IAC, IAC]))


class Connection:
    """The Telnet side of a session. The class using it provides self.world
    (log(), lock, players, started), self.request (the socket), self.server
    (offers: the set of PROTOCOLS in use; tls_port) and the hooks
    lines_arrived(data), gmcp_received(name, data) for messages outside
    Core, gmcp_invalid(name) for a body that is not JSON, and
    gmcp_modules_changed()."""

    def open_connection(self):
        self.reader = TelnetReader()
        self.closed = False
        self.muted = False          # after logout: answers are logged, nothing is sent
        self.encoding = "latin-1"
        self.compressor = None
        self.compressed_in = self.compressed_out = 0
        self.password_mode = False
        self.ttype_answered = self.naws_answered = False
        self.charset_requested = self.charset_answered = False
        self.gmcp_modules = set()
        self.posted = []
        self.post_lock = threading.Lock()
        self.wake_in, self.wake_out = socket.socketpair()
        self.wake_in.setblocking(False)
        self.wake_out.setblocking(False)
        self.options = Options(self.negotiate, self.allow_us, self.allow_him, self.option_changed)
        self.tls = isinstance(self.request, ssl.SSLSocket)
        if self.tls:
            try:
                self.request.settimeout(10)
                self.request.do_handshake()
                self.request.settimeout(None)
                self.world.log(event="tls", version=self.request.version(), cipher=self.request.cipher()[0])
            except (OSError, ValueError) as error:
                self.world.log(event="tls-error", error=str(error))
                self.closed = True

    def offers(self, protocol):
        return protocol in self.server.offers

    @property
    def utf8(self):
        return self.encoding == "utf-8"

    # --- output -----------------------------------------------------------------

    def write(self, data):
        """Bytes onto the wire, through the compressor once it runs."""
        if self.closed or self.muted:
            return
        if self.compressor:
            self.compressed_in += len(data)
            data = self.compressor.compress(data) + self.compressor.flush(zlib.Z_SYNC_FLUSH)
            self.compressed_out += len(data)
        try:
            self.request.sendall(data)
        except OSError:
            self.closed = True

    def send(self, text):
        """Text in the connection's character set, lines ending in CR LF."""
        text = text.replace("\n", "\r\n")
        if self.utf8:
            data = text.encode("utf-8")
        else:
            data = for_latin1(text).encode("latin-1", "replace")
        self.write(quote_iac(data))

    def localise(self, text):
        """A text as this player is sent it: Latin-1 players get the
        Latin-1 wording of a showcase text."""
        return str(text) if self.utf8 else for_latin1(text)

    def negotiate(self, command, option):
        self.write(bytes([IAC, command, option]))

    def subnegotiate(self, option, body):
        self.write(bytes([IAC, SB, option]) + quote_iac(body) + bytes([IAC, SE]))

    def gmcp(self, message, data=None):
        """One GMCP message, when the client agreed to GMCP."""
        if not self.options.on("us", GMCP):
            return
        payload = message if data is None else message + " " + json.dumps(data, ensure_ascii=False)
        self.subnegotiate(GMCP, payload.encode("utf-8"))

    def gmcp_supported(self, package):
        """Whether the client announced the package or one above it
        (Comm covers Comm.Channel); names compare case-insensitively."""
        parts = package.lower().split(".")
        return any(".".join(parts[:n]) in self.gmcp_modules for n in range(1, len(parts) + 1))

    def start_compression(self):
        self.write(bytes([IAC, SB, COMPRESS2, IAC, SE]))
        self.compressor = zlib.compressobj(9)
        self.world.log(event="compress", state="on")

    def end_compression(self):
        """Ends the zlib stream; what follows is plain Telnet again."""
        if not self.compressor:
            return
        tail = self.compressor.flush(zlib.Z_FINISH)
        self.compressor = None
        self.compressed_out += len(tail)
        self.write(tail)
        self.world.log(event="compress", state="off", bytes_in=self.compressed_in, bytes_out=self.compressed_out)

    # --- posting from other threads -------------------------------------------

    def post(self, work):
        """Runs work (a callable) on this player's thread, soon."""
        with self.post_lock:
            if self.closed:
                return
            self.posted.append(work)
        try:
            self.wake_out.send(b"\0")
        except OSError:
            pass

    def run_posted(self):
        with self.post_lock:
            work, self.posted = self.posted, []
        for item in work:
            item()

    # --- input ------------------------------------------------------------------

    def read_more(self, timeout=None):
        """Reads once from the client and handles what came; runs posted
        work while waiting. False when the time ran out or the client left."""
        deadline = None if timeout is None else time.monotonic() + timeout
        while not self.closed:
            self.run_posted()
            if self.tls and self.request.pending():
                break
            left = None if deadline is None else max(0.0, deadline - time.monotonic())
            try:
                ready, _, _ = select.select([self.request, self.wake_in], [], [], left)
            except (OSError, ValueError):
                self.closed = True
                return False
            if self.wake_in in ready:
                try:
                    self.wake_in.recv(4096)
                except OSError:
                    pass
            if self.request in ready:
                break
            if not ready:
                return False
        if self.closed:
            return False
        try:
            data = self.request.recv(65536)
        except ssl.SSLWantReadError:
            return True
        except OSError:
            data = b""
        if not data:
            self.closed = True
            return False
        self.take(data)
        return True

    def take(self, data):
        for event in self.reader.feed(data):
            kind = event[0]
            if kind == "negotiate":
                self.world.log(event="negotiate", command=event[1], option=event[2])
                self.options.receive(event[1], event[2])
            elif kind == "sub":
                self.subnegotiation(event[1])
            elif kind == "sub-overflow":
                self.world.log(event="sub-overflow", option=event[1])
            elif kind == "data":
                self.lines_arrived(event[1])

    def await_negotiation(self):
        """Gives the client a moment to answer the offers, as telnet servers
        do before they start a session; typed-ahead lines wait."""
        deadline = time.monotonic() + NEGOTIATION_WAIT
        while not self.negotiation_settled() and not self.closed:
            left = deadline - time.monotonic()
            if left <= 0 or not self.read_more(left):
                break

    def negotiation_settled(self):
        """Whether what shapes the welcome is known: the terminal, the window
        size, the character set and compression. The other offers are
        answered whenever the client likes."""
        options = self.options
        waiting = {(side, option) for side, option in options.state if options.waiting(side, option)}
        return not (waiting & {("him", TTYPE), ("him", NAWS), ("him", CHARSET), ("us", COMPRESS2)}
                    or (options.on("him", TTYPE) and not self.ttype_answered)
                    or (options.on("him", NAWS) and not self.naws_answered)
                    or (self.charset_requested and not self.charset_answered))

    # --- options ----------------------------------------------------------------

    def offer_options(self):
        self.options.request("him", TTYPE, True)
        self.options.request("him", NAWS, True)
        self.options.request("us", SGA, True)
        if self.offers("gmcp"):
            self.options.request("us", GMCP, True)
        if self.offers("mccp"):
            self.options.request("us", COMPRESS2, True)
        if self.offers("charset"):
            self.options.request("him", CHARSET, True)
        if self.offers("environ"):
            self.options.request("him", NEW_ENVIRON, True)
        if self.offers("mssp"):
            self.options.request("us", MSSP, True)

    def allow_us(self, option):
        return (option == SGA or (option == ECHO and self.password_mode)
                or (option == GMCP and self.offers("gmcp"))
                or (option == COMPRESS2 and self.offers("mccp"))
                or (option == CHARSET and self.offers("charset"))
                or (option == MSSP and self.offers("mssp")))

    def allow_him(self, option):
        return (option in (TTYPE, NAWS, SGA)
                or (option == NEW_ENVIRON and self.offers("environ"))
                or (option == CHARSET and self.offers("charset")))

    def option_changed(self, side, option, on):
        if side == "him" and option == TTYPE:
            if on:
                self.subnegotiate(TTYPE, bytes([SEND]))
            else:
                self.ttype_answered = True
        elif side == "him" and option == NAWS and not on:
            self.naws_answered = True
        elif side == "him" and option == NEW_ENVIRON and on:
            self.subnegotiate(NEW_ENVIRON, bytes([SEND]))
        elif option == CHARSET and on and not self.charset_requested:
            # Whichever side turned it on, the world asks once.
            self.charset_requested = True
            self.subnegotiate(CHARSET, bytes([CS_REQUEST]) + (";" + ";".join(CHARSET_OFFER)).encode("ascii"))
        elif side == "us" and option == COMPRESS2:
            if on:
                self.start_compression()
            else:
                self.end_compression()
        elif side == "us" and option == GMCP and not on:
            self.gmcp_modules.clear()
        elif side == "us" and option == MSSP and on:
            self.send_mssp()

    # --- subnegotiations --------------------------------------------------------

    def subnegotiation(self, data):
        if not data:
            return
        option, body = data[0], data[1:]
        # The terminal type and window size are taken even from a client
        # that sends them unasked; the rest needs the option agreed.
        agreed = self.options.on("us", option) or self.options.on("him", option)
        if not agreed and option not in (TTYPE, NAWS):
            self.world.log(event="sub-ignored", option=option)
            return
        if option == TTYPE and body[:1] == bytes([IS]):
            self.ttype_answered = True
            self.world.log(event="ttype", value=body[1:].decode("latin-1"))
        elif option == NAWS and len(body) == 4:
            self.naws_answered = True
            self.world.log(event="naws", columns=body[0] * 256 + body[1], rows=body[2] * 256 + body[3])
        elif option == NEW_ENVIRON and body[:1] in (bytes([IS]), bytes([INFO])):
            self.world.log(event="environ", variables=parse_environment(body[1:]))
        elif option == CHARSET:
            self.charset_subnegotiation(body)
        elif option == GMCP:
            self.gmcp_subnegotiation(body)

    def charset_subnegotiation(self, body):
        code, rest = body[:1], body[1:].decode("ascii", "replace")
        if code == bytes([CS_ACCEPTED]):
            self.charset_answered = True
            encoding = _ENCODINGS.get(rest.strip().upper())
            if encoding:
                self.encoding = encoding
                self.world.log(event="charset", value=rest)
            else:
                self.world.log(event="charset-error", error=f"accepted {rest!r}, which was not offered")
        elif code == bytes([CS_REJECTED]):
            self.charset_answered = True
            self.world.log(event="charset", value=None)
        elif code == bytes([CS_REQUEST]):
            self.charset_request(rest)

    def charset_request(self, text):
        """The client asks the world to pick one of its character sets."""
        if self.charset_requested and not self.charset_answered:
            # Requests crossed: the world's own is the one to answer.
            self.subnegotiate(CHARSET, bytes([CS_REJECTED]))
            return
        if text.startswith("[TTABLE]") and len(text) > 9:
            text = text[9:]
        names = text[1:].split(text[0]) if text else []
        by_encoding = {}
        for name in names:
            by_encoding.setdefault(_ENCODINGS.get(name.strip().upper()), name)
        for wanted in ("utf-8", "latin-1"):
            if wanted in by_encoding:
                self.encoding = wanted
                self.subnegotiate(CHARSET, bytes([CS_ACCEPTED]) + by_encoding[wanted].encode("ascii"))
                self.world.log(event="charset", value=by_encoding[wanted])
                return
        self.subnegotiate(CHARSET, bytes([CS_REJECTED]))
        self.world.log(event="charset", value=None)

    def send_mssp(self):
        with self.world.lock:
            players = len(self.world.players)
        variables = [("NAME", "Practice Lands"), ("PLAYERS", str(players)),
                     ("UPTIME", str(int(self.world.started))), ("CODEBASE", "Zelbar practice world"),
                     ("CHARSET", "ASCII", "ISO-8859-1", "UTF-8"), ("ANSI", "1"), ("UTF-8", "1"),
                     ("XTERM 256 COLORS", "1"), ("XTERM TRUE COLORS", "1"),
                     ("GMCP", "1" if self.offers("gmcp") else "0"),
                     ("MCCP", "1" if self.offers("mccp") else "0")]
        if self.server.tls_port:
            variables.append(("SSL", str(self.server.tls_port)))
        body = bytearray()
        for name, *values in variables:
            body += bytes([MSSP_VAR]) + name.encode("ascii")
            for value in values:
                body += bytes([MSSP_VAL]) + value.encode("ascii")
        self.subnegotiate(MSSP, bytes(body))

    def gmcp_subnegotiation(self, body):
        """Package.Message, then optionally a space and a JSON value. Nothing
        the client sends here may stop the world: bad input is logged."""
        name_bytes, _, json_bytes = body.partition(b" ")
        try:
            name = name_bytes.decode("ascii")
            text = json_bytes.decode("utf-8")
        except UnicodeDecodeError:
            self.world.log(event="gmcp-error", message=name_bytes.decode("latin-1"), error="not UTF-8")
            return
        data = None
        if text.strip():
            try:
                data = json.loads(text)
            except ValueError as error:
                self.world.log(event="gmcp-error", message=name, error=f"invalid JSON: {error}")
                self.gmcp_invalid(name)
                return
        self.world.log(event="gmcp", message=name, data=data)
        try:
            self.gmcp_core(name.lower(), data) or self.gmcp_received(name.lower(), data)
        except Exception as error:  # a shape the world did not foresee
            self.world.log(event="gmcp-error", message=name, error=f"{type(error).__name__}: {error}")

    def gmcp_core(self, name, data):
        """The Core package; True when the message was one of it."""
        if name == "core.hello":
            return True
        if name in ("core.supports.set", "core.supports.add", "core.supports.remove"):
            if not isinstance(data, list) or not all(isinstance(m, str) for m in data):
                self.world.log(event="gmcp-error", message=name, error="a list of modules was expected")
                return True
            modules = {m.split()[0].lower() for m in data if m.split()}
            if name.endswith(".set"):
                self.gmcp_modules = modules
            elif name.endswith(".add"):
                self.gmcp_modules |= modules
            else:
                self.gmcp_modules -= modules
            self.gmcp_modules_changed()
            return True
        if name == "core.ping":
            self.gmcp("Core.Ping")
            return True
        return False

    # --- the end ----------------------------------------------------------------

    def close_connection(self):
        """Ends compression and TLS cleanly, then keeps reading: late answers
        (to the negotiation, to an editing session) are still worth a record,
        and a close with unread input would reset the connection and could
        throw away the last output before the client reads it."""
        if not self.closed:
            self.end_compression()
            try:
                if self.tls:
                    # Sends the TLS close alert without waiting for the client's.
                    self.request.setblocking(False)
                    try:
                        self.request.unwrap()
                    except (ssl.SSLWantReadError, ssl.SSLWantWriteError):
                        pass
                    self.request.setblocking(True)
                else:
                    self.request.shutdown(socket.SHUT_WR)
                self.muted = True
                self.request.settimeout(2)
                while True:
                    data = self.request.recv(4096)
                    if not data:
                        break
                    self.take(data)
            except (OSError, ValueError):
                pass
        with self.post_lock:
            self.closed = True
            self.posted = []
        self.wake_in.close()
        self.wake_out.close()


def parse_environment(data):
    """NEW-ENVIRON IS/INFO: VAR or USERVAR name, VALUE value, ESC quoting."""
    variables = {}
    name, value, current, escaped = None, None, None, False
    pieces = []
    for b in data:
        if escaped:
            pieces.append(b)
            escaped = False
            continue
        if b == ENV_ESC:
            escaped = True
            continue
        if b in (ENV_VAR, ENV_USERVAR, ENV_VALUE):
            if current == "name":
                name = bytes(pieces).decode("latin-1")
                variables[name] = None
            elif current == "value" and name is not None:
                variables[name] = bytes(pieces).decode("latin-1")
            pieces = []
            current = "value" if b == ENV_VALUE else "name"
            continue
        pieces.append(b)
    if current == "name":
        variables[bytes(pieces).decode("latin-1")] = None
    elif current == "value" and name is not None:
        variables[name] = bytes(pieces).decode("latin-1")
    return variables
