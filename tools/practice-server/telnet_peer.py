"""The practice world's side of Telnet: reading the client's bytes into
events, and keeping the state of every option so that the world answers a
request once and never answers one for the state an option is already in.

Standard library only; imported by practice_server.py.
"""

IAC, DONT, DO, WONT, WILL, SB, GA, NOP, SE = 255, 254, 253, 252, 251, 250, 249, 241, 240
ECHO, SGA, TTYPE, NAWS, NEW_ENVIRON, CHARSET, MSSP, COMPRESS2, GMCP = 1, 3, 24, 31, 39, 42, 70, 86, 201
IS, SEND, INFO = 0, 1, 2

COMMAND_NAMES = {WILL: "WILL", WONT: "WONT", DO: "DO", DONT: "DONT"}

# A subnegotiation longer than this is cut off: the client can grow the
# buffer, so it is bounded. Edited texts come through GMCP, hence the room.
MAX_SUBNEGOTIATION = 1 << 20


class TelnetReader:
    """Turns the client's bytes into events: ("negotiate", command, option),
    ("command", byte), ("sub", bytes), ("sub-overflow", option) and
    ("data", bytes). Keeps its state between calls, so a sequence may be cut
    anywhere."""

    def __init__(self):
        self.state = "data"
        self.command = 0
        self.sub = bytearray()
        self.overflow = False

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
                    self.sub, self.overflow, self.state = bytearray(), False, "sb"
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
                    self.sub_byte(b)
            elif self.state == "sb-iac":
                if b == SE:
                    if self.overflow:
                        events.append(("sub-overflow", self.sub[0] if self.sub else 0))
                    else:
                        events.append(("sub", bytes(self.sub)))
                    self.state = "data"
                else:
                    # IAC IAC is a data byte; anything else after IAC is a
                    # client's mistake, kept as data rather than lost.
                    self.sub_byte(b)
                    self.state = "sb"
            if text and self.state != "data":
                events.append(("data", bytes(text)))
                text = bytearray()
        if text:
            events.append(("data", bytes(text)))
        return events

    def sub_byte(self, b):
        if len(self.sub) < MAX_SUBNEGOTIATION:
            self.sub.append(b)
        else:
            self.overflow = True


NO, YES, WANTNO, WANTYES = "no", "yes", "wantno", "wantyes"


class Options:
    """Both sides of every option, as in RFC 1143 without its queue: "us" for
    what the world does (WILL/WONT), "him" for what it asks of the client
    (DO/DONT).

    allow_us(option) and allow_him(option) say whether the world agrees when
    the client asks; changed(side, option, on) hears every change of state;
    send(command, option) puts a negotiation on the wire."""

    def __init__(self, send, allow_us, allow_him, changed):
        self.send = send
        self.allow_us = allow_us
        self.allow_him = allow_him
        self.changed = changed
        self.state = {}  # (side, option) -> state

    def get(self, side, option):
        return self.state.get((side, option), NO)

    def on(self, side, option):
        return self.get(side, option) == YES

    def waiting(self, side, option):
        """Whether a request of the world still waits for its answer."""
        return self.get(side, option) in (WANTNO, WANTYES)

    def request(self, side, option, want):
        """Asks for a state; sends nothing when the option is already in it
        or the request is already on its way."""
        state = self.get(side, option)
        if want and state in (NO, WANTNO):
            self.state[(side, option)] = WANTYES
            self.send(WILL if side == "us" else DO, option)
        elif not want and state in (YES, WANTYES):
            self.state[(side, option)] = WANTNO
            self.send(WONT if side == "us" else DONT, option)
            self.changed(side, option, False)

    def receive(self, command, option):
        side = "us" if command in (DO, DONT) else "him"
        positive = command in (DO, WILL)
        agree, refuse = (WILL, WONT) if side == "us" else (DO, DONT)
        allowed = self.allow_us if side == "us" else self.allow_him
        state = self.get(side, option)
        key = (side, option)
        if positive:
            if state == NO:
                if allowed(option):
                    self.state[key] = YES
                    self.send(agree, option)
                    self.changed(side, option, True)
                else:
                    self.send(refuse, option)
            elif state == WANTYES:
                self.state[key] = YES
                self.changed(side, option, True)
            elif state == WANTNO:
                # The answer to a request to turn it off, crossed with an
                # older one: off it is, and nothing more is said.
                self.state[key] = NO
            # YES: already on, no acknowledgement.
        else:
            if state == YES:
                # Changed first: ending compression must come before the
                # answer, which then goes out uncompressed.
                self.state[key] = NO
                self.changed(side, option, False)
                self.send(refuse, option)
            elif state in (WANTYES, WANTNO):
                self.state[key] = NO
                if state == WANTYES:
                    self.changed(side, option, False)
            # NO: already off, no acknowledgement.
