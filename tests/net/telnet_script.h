// Golden scripts for the Telnet protocol: each file states what the server
// sends, what the user types, and every byte and event that must come out.
//
//   # comment
//   nosplit                     the script depends on where chunks end
//   set LdiscTerm 0             a setting (LdiscTerm, RFCEnviron: numbers;
//   set TerminalType "vt100"      TerminalType, TerminalSpeed, UserName,
//                                 GmcpModules: bytes)
//   env "NAME" "value"          appends an Environment entry
//   size 80 24                  the terminal's columns and rows
//   open                        the opening negotiation
//   server BYTES                one chunk from the server
//   type BYTES                  data the client sends
//   resize | special N | close  window size report, special command, end of stream
//   client BYTES                the bytes sent to the server since the last check
//   engine BYTES                the data delivered to the engine since the last check
//   discipline local|pass-through
//   gmcp NAME BODY              a GMCP message handed on (BODY as received)
//   mssp NAME=VALUE ...         an MSSP table handed on
//   edit edit|view BYTES        a remote-editing message handed on
//   option RECORD STATE         e.g. option OLD_ENVIRON really-inactive
//   compressing yes|no          whether the received stream is inflated now
//   warning TEXT                the next protocol warning contains TEXT
//   stream-error TEXT           the stream failed with an error containing TEXT
// (set Compression N is a number setting too.)
//
// BYTES is a list of tokens: "text" (with \r \n \t \\ \" \xHH), a number
// 0-255, or a Telnet name (IAC, WILL, SB, SE, NAWS, TTYPE, IS, SEND, CR, LF,
// NUL ...) or VERSION (the program's version text); "text"*N or TOKEN*N repeats it. Before every action and at the
// end, everything that came out must have been checked.
#pragma once

#include <string>
#include <vector>

namespace zelbar::testing {

struct ScriptLine {
  int number;
  std::string verb;
  std::string rest;
};

struct TelnetScript {
  std::string name;
  bool split = true;
  std::vector<ScriptLine> lines;
};

// Reads a script; error receives the problem when it cannot be read.
bool read_telnet_script(const std::string& path, TelnetScript& script, std::string& error);

// Parses a list of byte tokens; false with error set when it is malformed.
bool parse_bytes(const std::string& text, std::string& out, std::string& error);

// How the server's chunks are cut when the script is played.
struct ChunkPlan {
  // Play every chunk whole, except: when split_line > 0, the server line
  // with that number is cut in two at split_at; when bytewise, every chunk
  // arrives one byte at a time.
  int split_line = 0;
  std::size_t split_at = 0;
  bool bytewise = false;
};

// Plays the script; returns the failures found (empty: it passed).
std::vector<std::string> play_telnet_script(const TelnetScript& script, const ChunkPlan& plan);

}  // namespace zelbar::testing
