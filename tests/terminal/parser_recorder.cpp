/*
 * Turns the parser's callbacks into lines of text, so that two event streams can be compared as
 * plain string vectors. Adjacent print runs grow one line until another event goes through add(),
 * which ends the run. Some CSI and VT52 sequences also act back on the parser while it is still
 * being fed, because they change how the bytes after them are read. The feature mask is kept
 * between sequences for that purpose.
 */
#include "parser_recorder.h"

#include <cstdio>

namespace zelbar::testing {

std::string visible(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    // The backslash is escaped too, as \x5C, so a literal "\x41" in the input cannot be mistaken
    // for an escaped byte.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

namespace {

std::string byte_text(unsigned char b) { return visible(std::string(1, static_cast<char>(b))); }

}  // namespace

void ParserRecorder::print(const unsigned char* bytes, std::size_t count) {
  const std::string text = visible(std::string(reinterpret_cast<const char*>(bytes), count));
  // The flag is set only after add() has stored a print line, so back() is that line as long as
  // nobody outside empties the events.
  if (printing_) {
    events.back() += text;
    return;
  }
  add("print " + text);
  // Has to come after add(), which clears the flag.
  printing_ = true;
}

void ParserRecorder::control(unsigned char byte) { add("control " + byte_text(byte)); }

void ParserRecorder::esc(const EscSequence& sequence) {
  std::string text = "esc ";
  if (sequence.intermediate) text += byte_text(sequence.intermediate) + " ";
  add(text + byte_text(sequence.final_byte));
}

void ParserRecorder::csi(const CsiSequence& s) {
  std::string text = "csi ";
  if (s.malformed) text += "malformed ";
  if (s.leader) text += byte_text(s.leader) + " ";
  for (int i = 0; i < s.stored_params(); ++i) {
    // Bit i tells that parameter i follows a colon: the values 4 and 3 with bit 1 set give "4:3",
    // without it "4;3".
    const bool sub = ((s.sub_params >> i) & 1) != 0;
    text += (i ? (sub ? ":" : ";") : "") + std::to_string(s.params[i]);
  }
  // Parameters beyond the stored ones have no value to show, so only their number is recorded.
  if (s.param_count > s.stored_params()) text += "(+" + std::to_string(s.param_count - s.stored_params()) + ")";
  text += " ";
  if (s.intermediate) text += byte_text(s.intermediate) + " ";
  add(text + byte_text(s.final_byte));
  if (s.malformed || s.intermediate != 0) {
    // DECSCL changes the level here, except that a first parameter of 50 leaves the mask as it
    // was.
    if (s.intermediate == '"' && s.final_byte == 'p' && s.param(0) != 50) {
      features_ = conformance_for_level(features_, s.param(0));
      parser.set_conformance(features_);
    }
    return;
  }
  // Mode 2 is inverted: resetting it with 'l' enters VT52 and setting it with 'h' leaves. It may
  // stand anywhere in the list, as in ESC [ ? 1 ; 2 l, hence the loop.
  if (s.leader == '?' && (s.final_byte == 'h' || s.final_byte == 'l') && (features_ & FEAT_VT100)) {
    for (int i = 0; i < s.stored_params(); ++i)
      if (s.params[i] == 2) parser.set_vt52(s.final_byte == 'l');
  }
}

void ParserRecorder::osc(const OscCommand& c) {
  switch (c.kind) {
    case OscCommand::Kind::TEXT:
      return add("osc " + std::to_string(c.number) + " " + visible(std::string(c.text)));
    case OscCommand::Kind::WORD_CLASS:
      return add("wordclass " + std::to_string(c.number) + " " + visible(std::string(c.text)));
    case OscCommand::Kind::SET_PALETTE:
      return add("palette " + std::to_string(c.index) + " " + std::to_string(c.red) + " " +
                 std::to_string(c.green) + " " + std::to_string(c.blue));
    case OscCommand::Kind::RESET_PALETTE: return add("palette reset");
  }
}

void ParserRecorder::vt52(const Vt52Command& c) {
  // Leaving VT52 does not end the method: the '<' is still recorded below like other commands.
  if (c.final_byte == '<') parser.set_vt52(false);
  if (c.final_byte == 'Y') return add("vt52 Y " + std::to_string(c.row) + " " + std::to_string(c.column));
  add("vt52 " + byte_text(c.final_byte));
}

}  // namespace zelbar::testing
